#!/usr/bin/python3
# Starts Brenquil again and again with the accessibility bridge on and closes
# its window the way a window manager does (WM_DELETE_WINDOW), at a random
# moment from the creation of the window, before it is mapped, until well
# after its start-up has finished; then checks that the process ended by itself, in time and
# with status 0. A run that hangs or crashes leaves its log, a gdb backtrace
# (of the hung process or of its core file) and the core in the logs folder. Run by tools/reliability/a11y.sh, which provides the X
# display, the session bus and the accessibility bus.
#
#   driver.py loop PROGRAM --runs N [--seed S] [--logs DIR] [--latest SECONDS]
#   driver.py read PROGRAM
#
# "read" starts the program once, reads over AT-SPI what a screen reader
# reads (the menu page's labels and counters, the list grid's headers and
# cells) and closes it.
import argparse
import os
import random
import resource
import signal
import subprocess
import sys
import time

from Xlib import X, display, protocol

TITLE = 'Brenquil 1.0'
WINDOW_TIMEOUT = 30.0   # seconds until the window must be on screen
EXIT_TIMEOUT = 10.0     # seconds from the close request until the process ends
LATEST_CLOSE = 1.5      # by default the close falls 0 .. this many seconds after the window appears


class Screen:
    def __init__(self):
        self.display = display.Display()
        self.pid_atom = self.display.intern_atom('_NET_WM_PID')
        self.protocols = self.display.intern_atom('WM_PROTOCOLS')
        self.delete = self.display.intern_atom('WM_DELETE_WINDOW')

    def candidates(self):
        root = self.display.screen().root
        for window in root.query_tree().children:
            yield window
            for child in window.query_tree().children:  # under a reparenting window manager
                yield child

    def window_of(self, pid, mapped=True):
        """The program's main window (once it is mapped), else None."""
        for window in self.candidates():
            try:
                owner = window.get_full_property(self.pid_atom, X.AnyPropertyType)
                if (owner and owner.value[0] == pid and window.get_wm_name() == TITLE
                        and (not mapped or window.get_attributes().map_state == X.IsViewable)):
                    return window
            except Exception:
                pass  # a window that went away meanwhile
        return None

    def is_mapped(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except Exception:
            return False

    def close(self, window):
        event = protocol.event.ClientMessage(window=window, client_type=self.protocols,
                                             data=(32, [self.delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=0)
        self.display.flush()


def allow_core():
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def start(program, log):
    folder = os.path.dirname(os.path.abspath(program))
    # A crash leaves a core file in the program's folder (core_pattern "core").
    return subprocess.Popen([program], cwd=folder, stdout=log, stderr=subprocess.STDOUT, preexec_fn=allow_core)


def core_backtrace(program, path):
    """Moves a core file the run left beside the log, with its backtrace."""
    folder = os.path.dirname(os.path.abspath(program))
    cores = [name for name in os.listdir(folder) if name == 'core' or name.startswith('core.')]
    for name in cores:
        core = path + '.core'
        os.replace(os.path.join(folder, name), core)
        with open(path + '.bt', 'w') as out:
            subprocess.run(['gdb', '-batch', '-ex', 'thread apply all bt', program, core],
                           stdout=out, stderr=subprocess.STDOUT, timeout=300)


def wait_for_window(screen, process, mapped=True):
    deadline = time.monotonic() + WINDOW_TIMEOUT
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return None
        window = screen.window_of(process.pid, mapped)
        if window is not None:
            return window
        time.sleep(0.005)
    return None


def wait_for_exit(process, timeout):
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        return None


def backtrace(pid, path):
    with open(path, 'w') as out:
        subprocess.run(['gdb', '-p', str(pid), '-batch', '-ex', 'thread apply all bt'],
                       stdout=out, stderr=subprocess.STDOUT, timeout=120)


def describe(status):
    if status < 0:
        return 'killed by %s' % signal.Signals(-status).name
    return 'exit status %d' % status


def loop(args):
    screen = Screen()
    chance = random.Random(args.seed)
    os.makedirs(args.logs, exist_ok=True)
    counts = {'started': 0, 'window': 0, 'ended': 0, 'hung': 0, 'crashed': 0}
    for run in range(1, args.runs + 1):
        # One run in four closes the window as soon as it exists, before it
        # is even mapped (as "xdotool search --sync" finds it); the others
        # at a random moment after it appeared.
        early = chance.random() < 0.25
        delay = 0.0 if early else chance.uniform(0, args.latest)
        log_path = os.path.join(args.logs, 'run-%03d.log' % run)
        with open(log_path, 'w') as log:
            process = start(args.program, log)
            counts['started'] += 1
            window = wait_for_window(screen, process, mapped=not early)
            problem = None
            if window is None:
                status = wait_for_exit(process, 1.0)
                if status is None:
                    process.kill()
                    process.wait()
                    problem = 'no window within %.0f s' % WINDOW_TIMEOUT
                else:
                    problem = 'ended before its window appeared: %s' % describe(status)
                    core_backtrace(args.program, log_path)
                counts['crashed'] += 1
            else:
                counts['window'] += 1
                time.sleep(delay)
                screen.close(window)
                status = wait_for_exit(process, EXIT_TIMEOUT)
                if status is None:
                    counts['hung'] += 1
                    mapped = screen.is_mapped(window)
                    backtrace(process.pid, log_path + '.bt')
                    process.kill()
                    process.wait()
                    problem = 'still running %.0f s after the close (window %s)' % (
                        EXIT_TIMEOUT, 'still mapped' if mapped else 'unmapped')
                elif status != 0:
                    counts['crashed'] += 1
                    problem = describe(status)
                    core_backtrace(args.program, log_path)
                else:
                    counts['ended'] += 1
        if problem:
            when = 'as the window was created' if early else '%.2f s after the window appeared' % delay
            print('run %d (closed %s): %s; log %s' % (run, when, problem, log_path), flush=True)
        elif run % 25 == 0:
            print('%d runs done' % run, flush=True)
    print('RESULT runs=%d window=%d ended=%d hung=%d crashed=%d' % (
        counts['started'], counts['window'], counts['ended'], counts['hung'], counts['crashed']))
    return 0 if counts['ended'] == args.runs else 1


def find_application(pid, timeout=20.0):
    import pyatspi
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            try:
                if application is not None and application.get_process_id() == pid:
                    return application
            except Exception:
                pass
        time.sleep(0.2)
    return None


def text_of(accessible):
    try:
        text = accessible.queryText()
        return text.getText(0, -1)
    except Exception:
        return ''


def collect(accessible, found, depth=0):
    """(role, name, text) of every object under accessible; table children
    beyond the first rows are left out."""
    if accessible is None or depth > 20:
        return
    role = accessible.getRoleName()
    found.append((role, accessible.name, text_of(accessible)))
    limit = 200 if role == 'table' else accessible.childCount
    for index in range(min(accessible.childCount, limit)):
        collect(accessible.getChildAtIndex(index), found, depth + 1)


LIST_PAGE = '選択問題一覧'


def press_page_tab(accessible, name, depth=0):
    """Presses the page tab called name under accessible; False if none."""
    if accessible is None or depth > 20:
        return False
    if accessible.getRoleName() == 'page tab' and accessible.name == name:
        try:
            accessible.queryAction().doAction(0)
            return True
        except Exception:
            return False
    if accessible.getRoleName() == 'table':
        return False
    for index in range(accessible.childCount):
        if press_page_tab(accessible.getChildAtIndex(index), name, depth + 1):
            return True
    return False


def read(args):
    screen = Screen()
    with open(os.devnull, 'w') as log:
        process = start(args.program, log)
        window = wait_for_window(screen, process)
        if window is None:
            print('no window')
            process.kill()
            return 1
        time.sleep(3)  # the start-up is complete by then
        application = find_application(process.pid)
        found = []
        if application is not None:
            # A page is built when it is first opened: the list page is
            # opened as a screen reader user would, by pressing its tab.
            opened = press_page_tab(application, LIST_PAGE)
            print('list page tab %s' % ('pressed' if opened else 'NOT FOUND'))
            time.sleep(1)
            collect(application, found)
        screen.close(window)
        status = wait_for_exit(process, EXIT_TIMEOUT)
        if status is None:
            process.kill()
            process.wait()
    names = {name for role, name, text in found}
    labels = [name for role, name, text in found if role == 'label' and name]
    texts = [text for role, name, text in found if role == 'text' and text]
    headers = [name for role, name, text in found if role == 'table column header']
    cells = [name for role, name, text in found if role == 'table cell' and name]
    print('objects read: %d' % len(found))
    print('labels: %d, for example %s' % (len(labels), ' | '.join(labels[:8])))
    print('edit texts: %d, for example %s' % (len(texts), ' | '.join(texts[:6])))
    print('grid column headers: %d, for example %s' % (len(headers), ' | '.join(headers[:8])))
    print('grid cells with text: %d, for example %s' % (len(cells), ' | '.join(cells[:8])))
    wanted = ['全ての問題数', '選択問題数', '今日は、', 'キーワード', 'チェック']
    missing = [name for name in wanted if name not in names]
    ok = application is not None and not missing and cells and status == 0
    print('READ %s%s; program %s' % ('ok' if ok else 'FAILED',
                                     '' if not missing else ' (missing: %s)' % ', '.join(missing),
                                     'ended' if status == 0 else 'did not end cleanly'))
    return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('mode', choices=['loop', 'read'])
    parser.add_argument('program')
    parser.add_argument('--runs', type=int, default=200)
    parser.add_argument('--seed', type=int, default=20231015)
    parser.add_argument('--logs', default='a11y-logs')
    parser.add_argument('--latest', type=float, default=LATEST_CLOSE)
    args = parser.parse_args()
    sys.exit(loop(args) if args.mode == 'loop' else read(args))


if __name__ == '__main__':
    main()
