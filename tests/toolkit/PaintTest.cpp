// Colour and font values, the Qt canvas and owner-drawn grid cells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <limits>
#include <utility>

#include "guisupport/RecordingCanvas.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/QtCanvas.h"
#include "toolkit/QtPaint.h"

namespace {

// Colour values keep red in the lowest byte and blue in the third. 0x6A240A therefore splits into
// red 0x0A = 10, green 0x24 = 36 and blue 0x6A = 106; reading it as RGB would swap red and blue.
TEST(ColorValue, BgrValuesPaintTheRightRgb) {
    struct Case {
        int32_t value;
        int red, green, blue;
    } cases[] = {{0x6A240A, 10, 36, 106},
                 {0x0000FF, 255, 0, 0},
                 {0xFF0000, 0, 0, 255},
                 {0, 0, 0, 0},
                 {0xFFFFFF, 255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        QImage image(4, 4, QImage::Format_RGB32);
        {
            // The inner block destroys the painter before the image is read, so painting has ended
            // by then.
            QPainter painter(&image);
            QtCanvas canvas(painter);
            canvas.SetBrushColor(ColorValue(c.value));
            canvas.FillRect({0, 0, 4, 4});
        }
        QColor pixel = image.pixelColor(2, 2);
        EXPECT_EQ(pixel.red(), c.red);
        EXPECT_EQ(pixel.green(), c.green);
        EXPECT_EQ(pixel.blue(), c.blue);
        // The painted pixel is turned back into a value, which checks the reverse conversion
        // against the same number.
        EXPECT_EQ(FromQColor(pixel).Value(), c.value);
    }
    EXPECT_EQ(ColorValue::FromRgb(10, 36, 106).Value(), 0x6A240A);
}

TEST(ColorValue, SystemColoursTakeThePalettesColours) {
    QPalette palette;
    // Each role gets a colour of its own, so a system colour mapped to the wrong role cannot match
    // by chance.
    palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 11, 12));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(13, 14, 15));
    struct Case {
        int32_t value;
        QColor expected;
    } cases[] = {{int32_t(0xFF000005), QColor(1, 2, 3)},
                 {int32_t(0xFF000008), QColor(4, 5, 6)},
                 {int32_t(0xFF00000F), QColor(7, 8, 9)},
                 {int32_t(0xFF00000D), QColor(10, 11, 12)},
                 {int32_t(0xFF00000E), QColor(13, 14, 15)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(ColorValue(c.value).IsSystem());
        EXPECT_EQ(ToQColor(ColorValue(c.value), &palette), c.expected);
    }
    EXPECT_EQ(clWindow.Value(), -16777211);
    EXPECT_EQ(clWindowText.Value(), -16777208);
    // Without a palette argument the colour is taken from the application's own palette.
    EXPECT_EQ(ToQColor(clWindow), QApplication::palette().color(QPalette::Active, QPalette::Base));
}

TEST(FontSpec, RoundTripsNameNegativeHeightCharacterSetAndStyles) {
    FontSpec styles[] = {
        {"MS Sans Serif", -11, 1, false, false, false, false, clWindowText},
        {"No Such Face On Linux", -17, 238, true, false, true, false, clWindowText},
        {"DejaVu Sans", -9, 0, false, true, false, true, clWindowText},
        {"Tahoma", -13, 204, true, true, true, true, clWindowText},
    };
    for (const FontSpec& spec : styles) {
        SCOPED_TRACE(spec.name);
        QFont font = ToQFont(spec);
        // Heights in these specs are negative and the pixel size is their magnitude: -11 gives 11.
        EXPECT_EQ(font.pixelSize(), -spec.height);
        EXPECT_EQ(FromQFont(font, spec), spec);
        // Whatever Qt substitutes when drawing, the value taken back from the font keeps the name.
        FontSpec blank;
        // Only the character set is copied into the blank spec, so the name, height and styles
        // compared next have to come from the font itself.
        blank.charset = spec.charset;
        EXPECT_EQ(FromQFont(font, blank), spec);
    }
}

TEST(FontSpec, AnyHeightOfAFileGivesAPixelSize) {
    // Heights as a damaged or hand-edited file may hold them: the character height, the cell
    // height, and the extremes of the number.
    const std::pair<int, int> heights[] = {
        {-11, 11},
        {13, 13},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (const auto& [height, pixels] : heights) {
        SCOPED_TRACE(height);
        FontSpec spec;
        spec.name = "DejaVu Sans";
        spec.height = height;
        EXPECT_EQ(ToQFont(spec).pixelSize(), pixels);
    }
}

TEST(DrawGrid, OwnerDrawingGetsColumnRowRectangleAndCanvas) {
    DrawGrid grid(nullptr, "SortGrid");
    grid.SetColCount(2);
    grid.SetRowCount(2);
    grid.SetCell(1, 1, "text");
    EXPECT_EQ(grid.Cell(1, 1), "text");
    EXPECT_EQ(grid.Cell(0, 1), "");

    RecordingCanvas plain;
    // With no handler set, the grid draws the cell itself: a fill, then the text clipped to the
    // cell. Cell 0,0 is filled with clBtnFace and cell 1,1 with clWindow.
    grid.DrawCell(0, 0, {0, 0, 10, 5}, plain);
    grid.DrawCell(1, 1, {10, 5, 30, 15}, plain);
    std::vector<std::string> expected = {
        "fill 0,0,10,5 brush " + std::to_string(clBtnFace.Value()),
        "text 2,2 \"\" colour " + std::to_string(clWindowText.Value()) + " clip 0,0,10,5",
        "fill 10,5,30,15 brush " + std::to_string(clWindow.Value()),
        "text 12,7 \"text\" colour " + std::to_string(clWindowText.Value()) + " clip 10,5,30,15"};
    EXPECT_EQ(plain.calls, expected);

    std::vector<std::string> drawn;
    // Once a handler is set it replaces the default drawing completely: the polygon is the only
    // call recorded afterwards, with no fill or text before it.
    grid.onDrawCell = [&](int col, int row, const CanvasRect& rect, Canvas& canvas) {
        drawn.push_back(std::to_string(col) + "," + std::to_string(row) + " " + std::to_string(rect.Width()));
        canvas.Polygon({{rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}});
    };
    RecordingCanvas owner;
    grid.DrawCell(1, 0, {0, 0, 8, 8}, owner);
    EXPECT_EQ(drawn, (std::vector<std::string>{"1,0 8"}));
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"polygon 0,0 8,0 0,8"}));

    // Painting the real grid goes through the handler for every visible cell.
    drawn.clear();
    // The size leaves room for the two columns and two rows to be visible, so a full render calls
    // the handler 2 * 2 = 4 times.
    grid.resize(300, 200);
    QImage image(300, 200, QImage::Format_RGB32);
    grid.render(&image);
    EXPECT_EQ(drawn.size(), 4u);
}

}  // namespace
