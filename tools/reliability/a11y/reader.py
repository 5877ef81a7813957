#!/usr/bin/python3
# A stand-in for a screen reader: it registers for the events a screen reader
# listens to (so the program's accessibility bridge sends them) and, like a
# reader that follows the focus and the new windows, reads the names, roles
# and states of the objects the events name and walks the program's tree
# every 50 ms. It runs until it is killed.
import sys

import pyatspi
from gi.repository import GLib

EVENTS = [
    'object:children-changed', 'object:state-changed', 'object:property-change',
    'object:text-changed', 'object:text-caret-moved', 'object:selection-changed',
    'object:active-descendant-changed', 'window:activate', 'window:create',
    'window:destroy', 'focus:',
]


def touch(accessible):
    accessible.name
    accessible.getRole()
    accessible.getState()


def on_event(event):
    try:
        source = event.source
        if source is None:
            return
        touch(source)
        if event.type.startswith('object:children-changed'):
            for index in range(min(source.childCount, 20)):
                child = source.getChildAtIndex(index)
                if child is not None:
                    touch(child)
    except Exception:
        pass  # the object went away while it was read: a reader moves on


def walk(accessible, depth=0):
    if accessible is None or depth > 12:
        return
    try:
        touch(accessible)
        for index in range(min(accessible.childCount, 60)):
            walk(accessible.getChildAtIndex(index), depth + 1)
    except Exception:
        pass


def tick():
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == sys.argv[1]:
                walk(application)
    except Exception:
        pass
    return True


for kind in EVENTS:
    pyatspi.Registry.registerEventListener(on_event, kind)
GLib.timeout_add(50, tick)
pyatspi.Registry.start()
