#pragma once

// One rule for a channel's name, from the recording's signal label to the
// model's channel list, the display styles and the channel file names: blanks
// at both ends do not count, letter case does not count, and the names of one
// alias group (the spellings the recorders and the shipped lists use for one
// signal) are the same channel.

#include <QString>
#include <QStringList>

// The group's first spelling for a name of an alias group ("Abdomen" gives
// "Abdom", "position" gives "Pos"); any other name without its blanks.
QString CanonicalChannelName(const QString& name);

// True when both name the same channel by the rule above.
bool SameChannelName(const QString& a, const QString& b);

// The index of the first name in the list that is the same channel; -1 when none.
int IndexOfChannelName(const QStringList& names, const QString& name);
