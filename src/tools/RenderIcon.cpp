// orvanel-icon: renders the program's SVG icon to the PNG sizes of the icon theme, or to one
// Windows icon file holding several sizes (for the Windows program file).
//   orvanel-icon ICON.svg FOLDER SIZE...       writes FOLDER/SIZExSIZE/apps/orvanel.png
//   orvanel-icon --ico ICON.svg FILE.ico SIZE...  writes FILE.ico

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QImage Render(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    return image;
}

void Put16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void Put32(QByteArray& out, qint64 value) {
    Put16(out, static_cast<int>(value & 0xffff));
    Put16(out, static_cast<int>((value >> 16) & 0xffff));
}

// An icon file: a directory of entries, each image stored as PNG (which Windows reads since
// Vista). A side of 256 is written as 0, as the format wants.
bool WriteIco(QSvgRenderer& svg, const QString& file, const std::vector<int>& sizes) {
    std::vector<QByteArray> pngs;
    for (int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (size <= 0 || size > 256 || !Render(svg, size).save(&buffer, "PNG"))
            return false;
        pngs.push_back(png);
    }
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1); // an icon, not a cursor
    Put16(out, static_cast<int>(sizes.size()));
    qint64 offset = 6 + 16 * static_cast<qint64>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        out.append(static_cast<char>(sizes[i] % 256));
        out.append(static_cast<char>(sizes[i] % 256));
        out.append(static_cast<char>(0)); // no palette
        out.append(static_cast<char>(0));
        Put16(out, 1);  // planes
        Put16(out, 32); // bits per pixel
        Put32(out, pngs[i].size());
        Put32(out, offset);
        offset += pngs[i].size();
    }
    for (const QByteArray& png : pngs)
        out.append(png);
    QFile target(file);
    return target.open(QIODevice::WriteOnly) && target.write(out) == out.size();
}

} // namespace

int main(int argc, char* argv[]) {
    const bool ico = argc > 1 && std::strcmp(argv[1], "--ico") == 0;
    const int first = ico ? 2 : 1;
    if (argc < first + 3) {
        std::fprintf(stderr, "usage: orvanel-icon ICON.svg FOLDER SIZE...\n"
                             "       orvanel-icon --ico ICON.svg FILE.ico SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[first]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "orvanel-icon: cannot read %s\n", argv[first]);
        return 1;
    }
    const QString target = QString::fromLocal8Bit(argv[first + 1]);
    if (ico) {
        std::vector<int> sizes;
        for (int i = first + 2; i < argc; ++i)
            sizes.push_back(QString(argv[i]).toInt());
        if (!WriteIco(svg, target, sizes)) {
            std::fprintf(stderr, "orvanel-icon: cannot write %s\n", argv[first + 1]);
            return 1;
        }
        return 0;
    }
    for (int i = first + 2; i < argc; ++i) {
        const int size = QString(argv[i]).toInt();
        const QString folder = QString("%1/%2x%2/apps").arg(target).arg(size);
        if (size <= 0 || !QDir().mkpath(folder) ||
            !Render(svg, size).save(folder + "/orvanel.png")) {
            std::fprintf(stderr, "orvanel-icon: cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
