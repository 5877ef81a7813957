// Where this run's study database lives. A program with brenquil.db beside
// it (a portable copy, or a build) uses that file. An installed program never
// writes into its own folder: it keeps the learner's file in the user's data
// folder and puts a copy of the installed sample bank there on first start.
#pragma once

#include <QString>

namespace studyfile {

// What the choice depends on; situationOfThisRun() gathers it.
struct Situation
{
    QString programFolder;       // the folder of the executable
    bool programFolderWritable = true;
    QString sampleBank;          // where an installed program's sample bank lies
    QString xdgDataHome;         // $XDG_DATA_HOME as set: may be empty or relative
    QString home;                // $HOME
};

struct Choice
{
    QString folder; // the folder holding brenquil.db; empty when error is set
    QString error;  // why there is no study file to open, naming the file
};

// The user's data folder for Brenquil: $XDG_DATA_HOME/brenquil when that is
// an absolute path (a relative or empty value is ignored), otherwise
// $HOME/.local/share/brenquil. Empty when neither gives an absolute path.
QString dataFolder(const QString &xdgDataHome, const QString &home);

// Picks the study database's folder. An installed program (its folder not
// writable, or the sample bank found where the install puts it) on its first
// start creates the data folder and copies the sample bank into it under a
// temporary name that is renamed when complete, so a half copy is never
// taken for the study file and an existing file is never replaced.
Choice choose(const Situation &situation);

// The situation of this process: the program's own folder, the sample bank
// where an install beside it would have put it, and the environment.
Situation situationOfThisRun();

// The folder to open for this run. On failure shows the error box and
// returns an empty text.
QString folderOfThisRun();

} // namespace studyfile
