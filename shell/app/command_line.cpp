#include "shell/app/command_line.h"

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineOption>
#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "device/device_name.h"
#include "shell/app/termination_signals.h"
#include "shell/app/translations.h"
#include "shell/app/x_display_probe.h"
#include "shell/desktop/activation_token.h"
#include "shell/desktop/autostart.h"
#include "shell/remote/control_command.h"
#include "shell/remote/control_request.h"

namespace {

constexpr const char* program = "rifftap-panel";
constexpr const char* no_display_line = QT_TRANSLATE_NOOP(
    "QObject",
    "no display: the one DISPLAY or WAYLAND_DISPLAY names does not answer (with neither set, the panel runs "
    "without a window)");
//: %1 is the program's name, %2 the value of DISPLAY, %3 the seconds waited.
constexpr const char* mute_display_line = QT_TRANSLATE_NOOP(
    "QObject", "%1: no display: the X server of DISPLAY=%2 took the connection but did not answer in %3 s");
constexpr int status_no_display = 1;
constexpr int status_failed = 1;
constexpr int status_usage = 2;
constexpr int x_answer_wait_ms = 5000;

QtMessageHandler g_previous_handler = nullptr;

// Qt's last word when no platform plugin starts (a DISPLAY that no server
// answers) is a fatal message, after which it aborts: it becomes the panel's
// own line and exit status instead. Every other message goes on as before.
void end_without_a_display(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        const QString line = translated_before_application("QObject", no_display_line) + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::_Exit(status_no_display);
    }
    if (g_previous_handler != nullptr) g_previous_handler(type, context, message);
}

bool has(const char* variable) { return !qEnvironmentVariableIsEmpty(variable); }

void print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

// The panel's options and Qt's, with the texts of the language installed when
// it is made, and what one command line asks of them.
class PanelCommandLine {
public:
    PanelCommandLine();

    // Reads `arguments` (the program's name first): the reason it is no
    // command line the panel takes, or empty when it is one.
    QString read(const QStringList& arguments);

    // What a command line that read() took asks for.
    bool help() const { return parser_.isSet(help_); }
    bool version() const { return parser_.isSet(version_); }
    bool hidden() const { return parser_.isSet(hidden_); }
    bool platform_chosen() const { return parser_.isSet(QStringLiteral("platform")); }
    // --autostart's value (on: true), or none without it.
    std::optional<bool> autostart() const { return autostart_; }
    // The request of --device, --mix, --ring and --quit.
    const ControlRequest& request() const { return request_; }
    ControlOutput output() const { return {parser_.isSet(status_), parser_.isSet(list_), parser_.isSet(json_)}; }
    // --device alone (or with --hidden): the unit is chosen, and the panel
    // then starts unless one runs.
    bool chooses_unit() const { return !request_.unit.empty() && !control_; }
    // Nothing to print or do before the panel starts: no --help, --version,
    // --autostart, nor any of --mix, --ring, --status, --json, --list,
    // --quit and --device.
    bool starts_the_panel() const { return !help() && !version() && !autostart_ && !control_ && !chooses_unit(); }

    QString usage() const { return parser_.helpText(); }

private:
    // The reason the options read are no command line the panel takes.
    QString misuse();

    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    QCommandLineOption hidden_;
    QCommandLineOption autostart_option_;
    QCommandLineOption mix_;
    QCommandLineOption ring_;
    QCommandLineOption status_;
    QCommandLineOption json_;
    QCommandLineOption quit_;
    QCommandLineOption list_;
    QCommandLineOption device_;
    std::optional<bool> autostart_;
    ControlRequest request_;
    bool control_ = false;
};

// Options QGuiApplication and QApplication take from the command line
// themselves, hidden from the usage.
void accept_qt_options(QCommandLineParser& parser) {
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "session", "display", "name", "style", "stylesheet"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

PanelCommandLine::PanelCommandLine()
    : help_({QStringLiteral("h"), QStringLiteral("help")}, QObject::tr("Displays this help and exits.")),
      version_({QStringLiteral("v"), QStringLiteral("version")}, QObject::tr("Displays the version and exits.")),
      hidden_(QStringLiteral("hidden"),
              QObject::tr("Starts with the window hidden, in the system tray or the background; with no display, "
                          "without a window.")),
      autostart_option_(
          QStringLiteral("autostart"),
          QObject::tr("Starts the panel at login with its window hidden (on), or no longer (off), and exits."),
          QStringLiteral("on|off")),
      mix_(QStringLiteral("mix"),
           QObject::tr("Sets the mix level to N (0 to 32), or steps it up or down by N (+N, -N), and exits."),
           QStringLiteral("N|+N|-N")),
      ring_(QStringLiteral("ring"), QObject::tr("Switches the ring on or off, or toggles it, and exits."),
            QStringLiteral("on|off|toggle")),
      status_(QStringLiteral("status"),
              QObject::tr("Prints the device's status, the mix level and the ring, and exits.")),
      json_(QStringLiteral("json"), QObject::tr("With --status or --list: prints it as JSON.")),
      quit_(QStringLiteral("quit"), QObject::tr("Ends the running panel, saving as Quit does, and exits.")),
      list_(QStringLiteral("list"),
            QObject::tr("Prints the units of the device present, one a line: the id, the sequencer address, and * "
                        "at the one driven; and exits.")),
      device_(QStringLiteral("device"),
              QObject::tr("With --mix, --ring or --status: acts on the unit ID (as --list shows it). Alone: the "
                          "panel drives that unit from now on, starting if none runs."),
              QStringLiteral("ID")) {
    parser_.setApplicationDescription(
        QObject::tr("The control panel of the %1: its mix level and its ring.").arg(QLatin1String(device_name)));
    // Qt's own options are written with one dash.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption* option :
         {&help_, &version_, &hidden_, &autostart_option_, &mix_, &ring_, &status_, &json_, &list_, &device_, &quit_}) {
        parser_.addOption(*option);
    }
    accept_qt_options(parser_);
}

QString PanelCommandLine::read(const QStringList& arguments) {
    if (!parser_.parse(arguments)) return parser_.errorText();
    if (!parser_.positionalArguments().isEmpty()) {
        return QObject::tr("unexpected argument '%1'").arg(parser_.positionalArguments().constFirst());
    }
    return misuse();
}

QString PanelCommandLine::misuse() {
    // Each of the panel's options once: a second value would silently win.
    // Qt's own options are QApplication's, and as it takes them.
    const QStringList found = parser_.optionNames();
    for (const QCommandLineOption* option :
         {&help_, &version_, &hidden_, &autostart_option_, &mix_, &ring_, &status_, &json_, &list_, &device_, &quit_}) {
        qsizetype times = 0;
        for (const QString& name : option->names()) times += found.count(name);
        if (times > 1) {
            return QObject::tr("--%1 is given more than once").arg(option->names().constLast());
        }
    }
    // Values match whatever their case: --ring ON is --ring on.
    if (parser_.isSet(autostart_option_)) {
        const QString value = parser_.value(autostart_option_);
        if (value.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0) {
            autostart_ = true;
        } else if (value.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
            autostart_ = false;
        } else {
            return QObject::tr("--autostart takes on or off, not '%1'").arg(value);
        }
    }
    request_.quit = parser_.isSet(quit_);
    control_ = parser_.isSet(mix_) || parser_.isSet(ring_) || parser_.isSet(status_) || parser_.isSet(json_) ||
               parser_.isSet(list_) || request_.quit;
    if (parser_.isSet(device_) && !request_.set_unit(parser_.value(device_))) {
        return QObject::tr("--device takes the id of a unit, as --list shows it, not '%1'").arg(parser_.value(device_));
    }
    if (parser_.isSet(mix_) && !request_.set_mix(parser_.value(mix_))) {
        return QObject::tr("--mix takes a level from 0 to 32, or a step +N or -N, not '%1'").arg(parser_.value(mix_));
    }
    if (parser_.isSet(ring_) && !request_.set_ring(parser_.value(ring_).toLower())) {
        return QObject::tr("--ring takes on, off or toggle, not '%1'").arg(parser_.value(ring_));
    }
    if (parser_.isSet(json_) && !parser_.isSet(status_) && !parser_.isSet(list_)) {
        return QObject::tr("--json goes with --status or --list");
    }
    if (parser_.isSet(list_) && (parser_.isSet(mix_) || parser_.isSet(ring_) || parser_.isSet(status_) ||
                                 request_.quit || parser_.isSet(device_))) {
        return QObject::tr("--list does not go with --mix, --ring, --status, --quit or --device");
    }
    if (parser_.isSet(device_) && (request_.quit || autostart_)) {
        return QObject::tr("--device does not go with --quit or --autostart");
    }
    if (control_ && (autostart_ || parser_.isSet(hidden_))) {
        return QObject::tr("--mix, --ring, --status, --list and --quit do not go with --autostart or --hidden");
    }
    return {};
}

// --autostart: the entry written (on) or removed, and what that means.
int set_autostart(bool on) {
    QString error;
    if (!(on ? autostart::enable(&error) : autostart::disable(&error))) {
        print(stderr, QStringLiteral("%1: %2\n").arg(QLatin1String(program), error));
        return status_failed;
    }
    print(stdout, on ? QObject::tr("%1: starts at login, with its window hidden (%2)\n")
                           .arg(QLatin1String(program), autostart::entry_path())
                     : QObject::tr("%1: does not start at login\n").arg(QLatin1String(program)));
    return EXIT_SUCCESS;
}

// What the command line prints or does instead of starting the panel, in the
// user's language: its texts are read again under the catalogues, the
// panel's and Qt's (the usage's headings, the parser's errors). Answers the
// exit status, or none when the panel is to start after all (--device with
// no panel running).
std::optional<int> answer_in_the_users_language(const QStringList& arguments) {
    // The program's name as the usage shows it, whatever path started it.
    static char name[] = "rifftap-panel";
    static char* application_arguments[] = {name, nullptr};
    int count = 1;
    // No window and no display: an application object for the translators.
    const QCoreApplication application(count, application_arguments);
    install_translations();
    PanelCommandLine line;
    if (const QString error = line.read(arguments); !error.isEmpty()) {
        print(stderr, QStringLiteral("%1: %2\n%3\n")
                          .arg(QLatin1String(program), error,
                               QObject::tr("Try '%1 --help' for more information.").arg(QLatin1String(program))));
        return status_usage;
    }
    if (line.help()) {
        print(stdout, line.usage());
        return EXIT_SUCCESS;
    }
    if (const std::optional<bool> turn_on = line.autostart()) return set_autostart(*turn_on);
    if (line.chooses_unit()) {
        // The running panel drives the unit; with none, the choice is saved
        // and the panel starts with it.
        bool panel_reached = true;
        const int status = run_control_command(line.request(), {}, &panel_reached);
        return status != EXIT_SUCCESS || panel_reached ? std::optional<int>(status) : std::nullopt;
    }
    // Nothing to close: a signal ends the command at once.
    TerminationSignals::end_at_first_signal();
    return run_control_command(line.request(), line.output());
}

}  // namespace

std::optional<int> handle_command_line(int argc, char** argv, LaunchOptions& options) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    // Read once without a catalogue: a start of the panel, or the version,
    // has nothing to translate, and loads none before its window's.
    PanelCommandLine line;
    const bool usable = line.read(arguments).isEmpty();
    if (usable && line.version() && !line.help()) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QLatin1String(program), QLatin1String(RIFFTAP_VERSION)));
        return EXIT_SUCCESS;
    }
    if (!usable || !line.starts_the_panel()) {
        if (const std::optional<int> status = answer_in_the_users_language(arguments)) return status;
    }
    options.hidden = line.hidden();
    options.activation_token = activation_token::from_environment();

    const bool platform_chosen = has("QT_QPA_PLATFORM") || line.platform_chosen();
    if (!platform_chosen && has("DISPLAY") && !has("WAYLAND_DISPLAY") &&
        !x_display_probe::answers(qgetenv("DISPLAY"), x_answer_wait_ms)) {
        const QString said = translated_before_application("QObject", mute_display_line)
                                 .arg(QLatin1String(program), qEnvironmentVariable("DISPLAY"))
                                 .arg(x_answer_wait_ms / 1000);
        std::fputs((said + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        return status_no_display;
    }
    if (!platform_chosen && !has("DISPLAY") && !has("WAYLAND_DISPLAY")) {
        options.displayless = true;
        // Of Qt's platforms that need no display, "minimal" loads the least:
        // no font database and no screen to draw on. With no window to draw,
        // a desktop's theme plugin has nothing to do either.
        qputenv("QT_QPA_PLATFORM", "minimal");
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }
    g_previous_handler = qInstallMessageHandler(end_without_a_display);
    return std::nullopt;
}
