// A Qt program of the sanitized pass that shows a label on the offscreen
// platform, as the panel's tests show their windows (fontconfig loads the
// fonts to draw its text), and quits from the event loop. With "leak" it
// first loses a block that the project's own code allocated, in an event-loop
// callback, so that Qt's frames are on the allocation's stack.
// leak_check.sh runs both under tests/lsan.supp: the first must pass and the
// second must fail, so the suppressions hide third-party leaks and none of ours.
//
// usage: leak_check [leak]

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <cstring>

namespace {

constexpr std::size_t kBlockBytes = 64;

// Written through a volatile pointer, so the compiler keeps the allocation.
char* volatile g_block = nullptr;

[[gnu::noinline]] void lose_a_block() {
    g_block = new char[kBlockBytes];
    std::memset(g_block, 1, kBlockBytes);
    g_block = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
    QLabel label(QStringLiteral("Mix level: 12"));
    label.show();
    QTimer::singleShot(0, &label, [leak] {
        if (leak) lose_a_block();
        QApplication::quit();
    });
    return QApplication::exec();
}
