#include "controls/ui/color_drop_cursor.h"

#include <QBitmap>
#include <QImage>

QCursor ColorDropCursor() {
    // 16 x 16 pipette, '#' outline, '.' inside; tip at (0, 15).
    static const char* const kRows[16] = {
        "...........###..", "..........#####.", ".........######.", "........#######.",
        "......#########.", ".......#######..", "......#.#####...", ".....#...###....",
        "....#...#.#.....", "...#...#........", "..#...#.........", ".#...#..........",
        ".#..#...........", "#..#............", "#.#.............", "##..............",
    };
    QImage shape(16, 16, QImage::Format_MonoLSB);
    QImage mask(16, 16, QImage::Format_MonoLSB);
    shape.fill(0);
    mask.fill(0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (kRows[y][x] == '#') {
                shape.setPixel(x, y, 1);
                mask.setPixel(x, y, 1);
            }
        }
    }
    return QCursor(QBitmap::fromImage(shape), QBitmap::fromImage(mask), 0, 15);
}
