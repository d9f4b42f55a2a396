#pragma once

// The maintainer command's dispatcher. Each subcommand lives in its own
// cmd_<name>.cpp and registers itself with VANTORIX_CLI_COMMAND.

#include <QStringList>
#include <QTextStream>

namespace cli {

using Handler = int (*)(const QStringList& args);

struct Command {
    const char* name;
    const char* usage;
    Handler run;
};

// Registers a command; called from static objects of this executable only.
bool Register(const Command& command);

// Standard streams (UTF-8).
QTextStream& Out();
QTextStream& Err();

// Prints "usage: vantorix-cli <usage>" on stderr and returns 2.
int Usage(const char* usage);

// "report pieces OUT_FOLDER [--home H] [--language L]" (cmd_report_pieces.cpp).
int ReportPieces(const QStringList& args);

// "report print CASE_FOLDER --pdf OUT.pdf [--png OUT_FOLDER] [--model M] [--home H]" (cmd_report_print.cpp).
int ReportPrint(const QStringList& args);

// "report fill PROGRAM_FOLDER --pdf OUT.pdf [--images OUT_FOLDER FORMAT]" (cmd_report_fill.cpp).
int ReportFill(const QStringList& args);

}  // namespace cli

#define VANTORIX_CLI_COMMAND(ident, name, usage, fn) \
    static const bool ident##_registered = ::cli::Register(::cli::Command{name, usage, fn})
