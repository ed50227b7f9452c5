/*
 * Decodes run-length frame data into an 8-bit QImage. decodeRunLength reads each control byte and
 * hands the run to PixelCursor, which writes it through the image's stride, splits runs at row
 * ends and drops whatever lies past the last pixel.
 */
#include "RunLength.h"

#include <algorithm>
#include <cstring>

namespace arcanum {

namespace {

// Output position in an 8-bit image whose rows may be padded; pixels are
// written left to right, top to bottom, with no regard for row ends.
class PixelCursor {
public:
    explicit PixelCursor(QImage& image)
        : bits(image.bits())
        , stride(image.bytesPerLine())
        , width(static_cast<std::size_t>(image.width()))
        , height(static_cast<std::size_t>(image.height()))
    {
    }

    // A zero width counts as finished at once, so no loop can spin writing zero-length runs.
    bool atEnd() const { return row >= height || width == 0; }

    void repeat(std::uint8_t value, std::size_t count)
    {
        while (count > 0 && !atEnd()) {
            // Runs are split at the row end: with width 10, column 7 and count 5, three pixels
            // finish this row and two start the next.
            const std::size_t run = std::min(count, width - column);
            std::memset(line() + column, value, run);
            count -= run;
            advance(run);
        }
    }

    void copy(const std::uint8_t* from, std::size_t count)
    {
        while (count > 0 && !atEnd()) {
            const std::size_t run = std::min(count, width - column);
            std::memcpy(line() + column, from, run);
            from += run;
            count -= run;
            advance(run);
        }
    }

    void zeroRest()
    {
        while (!atEnd())
            repeat(0, width - column);
    }

private:
    // Rows are found by stride, not width, so padding bytes at row ends are skipped and never
    // written.
    std::uint8_t* line() const { return bits + static_cast<qsizetype>(row) * stride; }

    void advance(std::size_t run)
    {
        column += run;
        if (column == width) {
            column = 0;
            ++row;
        }
    }

    std::uint8_t* bits;
    qsizetype stride;
    std::size_t width;
    std::size_t height;
    std::size_t row = 0;
    std::size_t column = 0;
};

} // namespace

void decodeRunLength(const std::uint8_t* data, std::size_t size, QImage& target)
{
    PixelCursor out(target);
    std::size_t read = 0;
    while (read < size && !out.atEnd()) {
        const std::uint8_t control = data[read++];
        const std::size_t count = control & 0x7F;
        if (control & 0x80) {
            // A literal run longer than the data left is cut short: control 0x85 followed by only
            // two bytes copies those two.
            const std::size_t held = std::min(count, size - read);
            out.copy(data + read, held);
            read += held;
        } else if (read < size) {
            out.repeat(data[read++], count);
        }
    }
    // Runs whose total falls short of the image leave this to fill every remaining pixel with 0.
    out.zeroRest();
}

} // namespace arcanum
