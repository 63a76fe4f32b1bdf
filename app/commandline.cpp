// SPDX-FileCopyrightText: The Wuppdix developers
//
// SPDX-License-Identifier: MIT

#include "app/commandline.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>

#ifndef WUPPDIX_VERSION
#error "WUPPDIX_VERSION names the program's version"
#endif

namespace app {

namespace {

// Used as the prefix of every refusal, in place of "<executable_name>" in the help text, and as
// the first word of the version line.
const char *const programName = "wuppdix";

// The options QApplication and its platform plugins take from the command
// line, with one dash or two; true for those followed by a value.
struct QtOption
{
    const char *name;
    bool takesValue;
};
// Each entry is registered below as a hidden option, so the parser accepts it instead of refusing
// it as unknown; takesValue decides whether the next word is consumed as its value.
constexpr QtOption qtOptions[] = {
    { "platform", true },
    { "platformpluginpath", true },
    { "platformtheme", true },
    { "plugin", true },
    { "qwindowgeometry", true },
    { "qwindowicon", true },
    { "qwindowtitle", true },
    { "reverse", false },
    { "session", true },
    { "testability", false },
    { "qmljsdebugger", true },
    { "style", true },
    { "stylesheet", true },
    { "widgetcount", false },
    // X11 only.
    { "display", true },
    { "geometry", true },
    { "title", true },
    { "icon", true },
    { "name", true },
    { "visual", true },
    { "dograb", false },
    { "nograb", false },
};

void print(std::FILE *to, const QString &text)
{
    // The text is converted to the local 8-bit encoding, and flushed so it is out before the
    // caller returns its status.
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

} // namespace

std::optional<int> readCommandLine(int argc, char **argv)
{
    // argv[0] is kept, since parse() takes the first entry as the program's name.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // "-platform" is one option, as Qt reads it, not the letters p, l, a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Wuppdix, a reaction game: hit the picture with the mouse."));
    const QCommandLineOption help({ QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Shows this help."));
    const QCommandLineOption version(
        { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("Shows the program's version."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption &o : qtOptions) {
        // A non-empty value name makes the option take a value: "-platform xcb" consumes "xcb".
        // "-reverse x" leaves "x" as a positional argument, which is then refused.
        QCommandLineOption option(
            QString::fromLatin1(o.name), QString(), o.takesValue ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    QString refusal;
    // Parse errors such as an unknown option come first; otherwise any positional argument is
    // refused, and only the first one is named.
    if (!parser.parse(arguments))
        refusal = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        refusal = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    if (!refusal.isEmpty()) {
        // refusal is non-empty here, so index 0 exists. Its lowered first letter reads on after
        // the prefix: "wuppdix: unexpected argument 'x'. See 'wuppdix --help'."
        refusal[0] = refusal.at(0).toLower();
        print(stderr, QStringLiteral("%1: %2 See '%1 --help'.\n").arg(QLatin1StringView(programName), refusal));
        return 2;
    }
    // Help is tested before version, so "-h -v" prints only the help.
    if (parser.isSet(help)) {
        // Without an application object the parser does not know our name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QLatin1StringView(programName));
        text += QStringLiteral("\nQt's own options, such as -platform xcb or -display :1, are passed on to Qt.\n");
        print(stdout, text);
        return 0;
    }
    if (parser.isSet(version)) {
        // QStringLiteral needs WUPPDIX_VERSION to expand to a string literal.
        print(stdout, QStringLiteral("%1 %2\n").arg(QLatin1StringView(programName), QStringLiteral(WUPPDIX_VERSION)));
        return 0;
    }
    // The parser read only a copy of argv, so Qt's options are still there for QApplication.
    return std::nullopt;
}

} // namespace app
