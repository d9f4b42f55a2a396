#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include "print/bitmap_file.h"
#include "tests/support/temp_dir.h"

namespace {

quint32 U32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 U16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Takes the first `room` bytes, then refuses.
class ShortDevice : public QIODevice {
public:
    explicit ShortDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override {
        const qint64 n = std::min(len, m_room);
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};

}  // namespace

TEST(BitmapFile, HeaderBytesAndBottomUpPaddedRows) {
    QImage image(10, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    image.setPixel(0, 0, qRgb(0x11, 0x22, 0x33));  // top row
    image.setPixel(9, 1, qRgb(0xAA, 0xBB, 0xCC));  // bottom row
    vtest::TempDir dir;
    const QString path = dir.file("spo2.bmp");
    ASSERT_EQ(SaveBitmapFile(image, path), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_EQ(BitmapRowBytes(10, 24), 32);
    ASSERT_EQ(b.size(), 54 + 2 * 32);
    EXPECT_EQ(U16(b, 0), 0x4D42);
    EXPECT_EQ(U32(b, 2), static_cast<quint32>(b.size()));
    EXPECT_EQ(U32(b, 6), 0u);
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 10u);
    EXPECT_EQ(U32(b, 22), 2u);
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    for (int at = 30; at < 54; at += 4) EXPECT_EQ(U32(b, at), 0u) << at;
    // First stored row is the image's bottom row, blue-green-red.
    EXPECT_EQ(b.mid(54 + 27, 3), QByteArray("\xCC\xBB\xAA", 3));
    EXPECT_EQ(b.mid(54 + 30, 2), QByteArray(2, '\0'));
    EXPECT_EQ(b.mid(54 + 32, 3), QByteArray("\x33\x22\x11", 3));
}

TEST(BitmapFile, ShortWritesFailAndLeaveNoFile) {
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (qint64 room : {0, 10, 54, 60}) {
        ShortDevice device(room);
        EXPECT_FALSE(WriteBitmap(&device, image)) << room;
    }
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteBitmap(&whole, image));
    EXPECT_EQ(whole.data().size(), 54 + 3 * 12);
    vtest::TempDir dir;
    EXPECT_EQ(SaveBitmapFile(image, dir.file("missing/breath.bmp")), 0);
    EXPECT_EQ(SaveBitmapFile(QImage(), dir.file("empty.bmp")), 0);
    EXPECT_FALSE(QFile::exists(dir.file("empty.bmp")));
    // An existing file is written over.
    QFile old(dir.file("breath.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(500, 'x'));
    old.close();
    EXPECT_EQ(SaveBitmapFile(image, dir.file("breath.bmp")), 1);
    EXPECT_EQ(QFileInfo(dir.file("breath.bmp")).size(), 54 + 36);
}
