#pragma once

// One plain-text file a day in the cases root, for failures the user is not
// told about. Each call appends one line:
//   "YYYY/MM/DD hh:mm:ss CaseID:<id>, CaseName:<name>. <message>\r\n"

#include <QDateTime>
#include <QString>
#include <functional>

// "message: cause", or the message alone when no cause is known: how a
// failure and its reason are told, in the log and to the user.
QString WithCause(const QString& message, const QString& cause);

// 1 when the line was written, 0 otherwise (no settings set yet, the folder is
// missing, the file can't be opened or written).
int WriteErrorLog(QString message);

// Also hands every message to the function (the command line prints them, so
// a failure that points at the messages has shown them, even when the log
// itself cannot be written). Empty: none. Returns the previous one.
std::function<void(const QString&)> SetErrorLogEcho(std::function<void(const QString&)> echo);

// The clock the log reads; tests replace it. An empty function restores the
// local clock.
void SetErrorLogClock(std::function<QDateTime()> clock);

// The open case's ID and name for the log lines.
struct ErrorLogCaseIdentity {
    int id = 0;
    QString name;
};
// Where the lines take the case identity from; the owner of the open case
// installs it (the log sits below the cases). Empty: ID 0 and no name.
void SetErrorLogCaseIdentity(std::function<ErrorLogCaseIdentity()> provider);

// The day's file name for a moment: "YYYY-MM-DD.Error.txt".
QString ErrorLogFileName(const QDateTime& when);
