// A stand-in for lilypond.exe in the Windows build's engraving tests: it answers the way
// LilyPond does, as the input asks. Input "fail": an error message and exit code 1; "hang":
// waits until it is ended; otherwise the pages of the format asked (--png: two PNG pages,
// --svg: one SVG, --pdf: one PDF), named as LilyPond names them after -o.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

int main(int argc, char* argv[]) {
    std::string base = "out", format, input;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc)
            base = argv[++i];
        else if (a == "--png" || a == "--svg" || a == "--pdf")
            format = a.substr(2);
        else if (a.rfind("-", 0) != 0)
            input = a;
    }
    std::ifstream in(input, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("Processing `%s'\n", input.c_str());
    if (text == "fail") {
        std::printf("%s:1:1: error: syntax error, unexpected end of input\n", input.c_str());
        return 1;
    }
    if (text == "hang")
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    if (format == "png") {
        for (int page = 1; page <= 2; ++page)
            std::ofstream(base + "-page" + std::to_string(page) + ".png", std::ios::binary)
                << "\x89PNG page " << page;
    } else {
        std::ofstream(base + "." + format, std::ios::binary) << format << " score";
    }
    return 0;
}
