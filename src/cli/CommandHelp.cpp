/*
 * Writes the help texts and the bash completion script as strings, both drawn from the command
 * table, so an option added there appears in each. OptionLine and Wrapped lay out the help in
 * columns. CommandCompletion writes one case arm per command, which BashCompletion places between
 * the fixed parts of the script. AsksForHelp reads raw arguments and must agree with Options on
 * which of them are values.
 */
#include "cli/CommandHelp.h"

#include "cli/CliSupport.h"
#include "platform/ProgramFolder.h"
#include "store/LibraryStore.h"

#include <sstream>

namespace orvanel::cli {

namespace {

constexpr std::size_t kWidth = 79;
constexpr std::size_t kHelpColumn = 28; // where option lines start their text

// Kept apart from the table, so OptionLines and CommandCompletion each add it themselves.
const OptionInfo kHelpOption{"--help", "", "Show this command's usage and options."};

// `text` broken into lines of at most kWidth, each after `indent` spaces; the first line
// starts at `column` (the text before it is already written).
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t column) {
    std::string out;
    std::size_t at = column;
    std::istringstream words{std::string(text)};
    // Reading by words reduces each run of spaces or line breaks in the text to a single space.
    for (std::string word; words >> word;) {
        // The 1 is the space before the word: at column 70 a word of 8 ends at 79 and fits, one of
        // 9 starts a new line. Nothing is broken while the line is still at its indent, so an
        // overlong word stands alone instead of leaving an empty line.
        if (at > indent && at + 1 + word.size() > kWidth) {
            out += "\n" + std::string(indent, ' ');
            at = indent;
        } else if (at > indent) {
            out += ' ';
            ++at;
        }
        out += word;
        at += word.size();
    }
    return out + "\n";
}

std::string OptionLine(const OptionInfo& o) {
    std::string head = "  " + std::string(o.name);
    if (!o.value.empty())
        head += " " + std::string(o.value);
    // At least two spaces must separate the option from its text. A head of 26 characters still
    // shares the line; one of 27 gets its own, with the text starting below at the help column.
    if (head.size() + 2 > kHelpColumn)
        return head + "\n" + std::string(kHelpColumn, ' ') +
               Wrapped(o.help, kHelpColumn, kHelpColumn);
    head.resize(kHelpColumn, ' ');
    return head + Wrapped(o.help, kHelpColumn, kHelpColumn);
}

std::string Synopsis(const CommandInfo& c) {
    std::string s = "orvanel-cli " + std::string(c.name);
    if (!c.words.empty())
        s += " " + std::string(c.words);
    if (!c.options.empty())
        s += " [OPTIONS]";
    return s;
}

std::string OptionLines(const CommandInfo& c) {
    std::string out;
    for (const OptionInfo& o : c.options)
        out += OptionLine(o);
    return out + OptionLine(kHelpOption);
}

bool Names(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

std::string Joined(const std::vector<std::string_view>& words) {
    std::string out;
    for (std::string_view w : words)
        out += (out.empty() ? "" : " ") + std::string(w);
    return out;
}

// The bash lines that fill COMPREPLY with what the value of `o` can be.
std::string ValueCompletion(const OptionInfo& o) {
    std::string out;
    // Candidates are appended, so an option can offer fixed words and paths together. The "--"
    // keeps compgen from reading a typed word that starts with a dash as an option.
    if (!o.choices.empty())
        out += "COMPREPLY+=($(compgen -W '" + Joined(o.choices) + "' -- \"$cur\")); ";
    // A substring is enough, so FILE.wav|FILE.mid counts as a file. DIR is tried first: a value
    // that names both completes folders only.
    if (Names(o.value, "DIR"))
        out += "_orvanel_cli_paths -d; ";
    else if (Names(o.value, "FILE"))
        out += "_orvanel_cli_paths -f; ";
    return out;
}

std::string CommandCompletion(const CommandInfo& c) {
    std::string out = "        " + std::string(c.name) + ")\n            case $prev in\n";
    // Each valued option becomes a pattern for the previous word. Its arm returns even when there
    // is nothing to offer, so that option names are not suggested where a value belongs.
    for (const OptionInfo& o : c.options)
        if (!o.value.empty())
            out += "                " + std::string(o.name) + ") " + ValueCompletion(o) +
                   "return ;;\n";
    out += "            esac\n";
    std::string options;
    for (const OptionInfo& o : c.options)
        options += std::string(o.name) + " ";
    // These variables are only set here; the end of the script decides which of them to use.
    out += "            options='" + options + "--help'\n";
    if (!c.firstWords.empty())
        out += "            first='" + Joined(c.firstWords) + "'\n";
    if (Names(c.words, "FILE"))
        out += "            files=1\n";
    return out + "            ;;\n";
}

} // namespace

std::string VersionLine() {
    return "orvanel-cli (Orvanel) " + ProgramVersion();
}

std::string CommandUsage(const CommandInfo& c) {
    return "usage: " + Synopsis(c) + "\n" + Wrapped(c.help, 0, 0) + "\nOptions:\n" + OptionLines(c);
}

std::string ProgramUsage(bool options) {
    std::string out =
        "Usage: orvanel-cli COMMAND [OPTIONS]\n"
        "  or:  orvanel-cli COMMAND --help\n"
        "  or:  orvanel-cli --version\n" +
        Wrapped("Orvanel's operations without a window: the library, practice songs for "
                "Band-in-a-Box, styles and the link to a running Band-in-a-Box.",
                0, 0) +
        "\nCommands:\n";
    for (const CommandInfo& c : CommandTable()) {
        std::string head = "  " + std::string(c.name);
        // The name is padded to the column where Wrapped starts. Resizing would cut a head longer
        // than 16, so a name can have at most 14 characters after the two spaces.
        head.resize(16, ' ');
        out += head + Wrapped(c.help, 16, 16);
    }
    if (!options)
        return out + "\nEach command's options: orvanel-cli COMMAND --help\n";
    // A second pass over the table, so the full list of options follows the short list of
    // commands.
    for (const CommandInfo& c : CommandTable()) {
        out += "\n" + Synopsis(c) + ":\n"; // a heading of its own in the manual page
        for (const OptionInfo& o : c.options)
            out += OptionLine(o);
    }
    out += "\nEvery command also takes --help, which shows its usage and options.\n\n";
    out += platform::kProgramFolderHelp;
    return out;
}

// "--take --help" is no request for help when --take has a value, because the loop steps over it
// as Options does. A valued option at the very end just ends the loop.
bool AsksForHelp(const Args& args, const CommandInfo& command) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h")
            return true;
        for (const OptionInfo& o : command.options)
            if (args[i] == o.name && !o.value.empty())
                ++i; // its value, whatever it reads
    }
    return false;
}

std::string BashCompletion() {
    std::string commands;
    for (const CommandInfo& c : CommandTable())
        commands += std::string(c.name) + " ";
    // Word 1 is the command's name, so only there are commands offered. In the path helper, IFS is
    // a newline so that a path with spaces stays one candidate.
    std::string out = "# bash completion of orvanel-cli; made by 'orvanel-cli completion bash'.\n"
                      "\n"
                      "_orvanel_cli_paths()\n"
                      "{\n"
                      "    compopt -o filenames 2>/dev/null\n"
                      "    local IFS=$'\\n'\n"
                      "    COMPREPLY+=($(compgen \"$1\" -- \"$cur\"))\n"
                      "}\n"
                      "\n"
                      "_orvanel_cli()\n"
                      "{\n"
                      "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                      "    local options='' first='' files=0\n"
                      "    COMPREPLY=()\n"
                      "    if ((COMP_CWORD == 1)); then\n"
                      "        COMPREPLY=($(compgen -W '" +
                      commands +
                      "--help --version' -- \"$cur\"))\n"
                      "        return\n"
                      "    fi\n"
                      "    case ${COMP_WORDS[1]} in\n";
    for (const CommandInfo& c : CommandTable())
        out += CommandCompletion(c);
    // The order of the tests matters. A dash brings up options at any position, then the second
    // word takes the command's first words if it has some, and only otherwise are files offered.
    // An unknown command returns with no candidates.
    out += "        *) return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    elif ((COMP_CWORD == 2)) && [[ -n $first ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$first\" -- \"$cur\"))\n"
           "    elif ((files)); then\n"
           "        _orvanel_cli_paths -f\n"
           "    fi\n"
           "}\n"
           "complete -F _orvanel_cli orvanel-cli\n";
    return out;
}

} // namespace orvanel::cli
