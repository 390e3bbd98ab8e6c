// Writes the window icon's bitmaps as a C++ source of ready-to-draw pixels
// (shell/window/panel_icon_pixels.h): the program then decodes no image when it
// opens its window.
//
// usage: icon_pixels OUTPUT_SOURCE BITMAP...
//   BITMAP  a square image Qt reads (the rendered PNGs), at most 256 px, each
//           larger than the one before
// Exit status 0 when OUTPUT_SOURCE is written, 1 (with the reason on stderr)
// otherwise; a failed run leaves no OUTPUT_SOURCE.

#include <QtCore/QSaveFile>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstdint>
#include <cstdio>

namespace {

constexpr int largest = 256;

bool append_bitmap(QByteArray& arrays, QByteArray& table, int& previous_size, const char* path) {
    QImage image(QString::fromLocal8Bit(path));
    if (image.isNull()) {
        std::fprintf(stderr, "icon_pixels: cannot read %s as an image\n", path);
        return false;
    }
    if (image.width() != image.height() || image.width() > largest) {
        std::fprintf(stderr, "icon_pixels: %s is %dx%d, not square and at most %d px\n", path, image.width(),
                     image.height(), largest);
        return false;
    }
    const int size = image.width();
    if (size <= previous_size) {
        std::fprintf(stderr, "icon_pixels: %s (%d px) comes after a bitmap of %d px: give them smallest first\n", path,
                     size, previous_size);
        return false;
    }
    previous_size = size;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    arrays += "const std::uint32_t pixels_" + QByteArray::number(size) + "[] = {";
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            arrays += (x % 8 == 0 ? "\n    0x" : " 0x") + QByteArray::number(row[x], 16).rightJustified(8, '0') + ',';
        }
    }
    arrays += "\n};\n";
    table += "    {" + QByteArray::number(size) + ", pixels_" + QByteArray::number(size) + "},\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: icon_pixels OUTPUT_SOURCE BITMAP...\n", stderr);
        return 1;
    }
    QByteArray arrays;
    QByteArray table;
    int previous_size = 0;
    for (int i = 2; i < argc; ++i) {
        if (!append_bitmap(arrays, table, previous_size, argv[i])) return 1;
    }
    QSaveFile output(QString::fromLocal8Bit(argv[1]));
    if (output.open(QIODevice::WriteOnly)) {
        output.write(
            "// Made by resources/icon_pixels from the rendered icon: not to be edited.\n"
            "#include \"shell/window/panel_icon_pixels.h\"\n\n"
            "#include <array>\n\nnamespace {\n\n");
        output.write(arrays);
        output.write("\nconst std::array bitmaps{\n");
        output.write(table.replace("    {", "    IconPixels{"));
        output.write("};\n\n}  // namespace\n\nstd::span<const IconPixels> panel_icon_pixels() { return bitmaps; }\n");
    }
    if (!output.commit()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s: %s\n", argv[1], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
