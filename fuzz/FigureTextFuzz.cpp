// The figure text of the schemas editor over any text, and any figure bytes as text.

#include "FuzzSupport.h"
#include "generator/FigureText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvanel;
    const std::string_view text = fuzz::AsText({data, size});
    FigureBytes(text);
    MirroredFigure(text);
    CheckedStep(text);
    // What a field holds once left stays as it is when left again.
    const FigureReading typed = ReadFigure(text);
    if (typed.Ok() && ReadFigure(typed.Text).Text != typed.Text)
        std::abort();
    // Stored bytes shown as text read back as the same bytes.
    const Bytes figure(data, data + size);
    if (FigureBytes(FigureText(figure)) != figure)
        std::abort();
    return 0;
}
