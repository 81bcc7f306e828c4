// A library file from elsewhere, driven through everything that reads it at start-up and on
// "Go !": the tables, the remembered settings, the presets, the pattern pictures and the song
// generator. Input: "F" and the file's bytes (a mutated library), or fields (FuzzSupport.h)
// giving one row of each table, a setting and the generation's parameters.

#include "FuzzSupport.h"
#include "artwork/Bmp.h"
#include "generator/SongAssembly.h"
#include "store/LibraryStore.h"
#include "store/RememberedSettings.h"

#include <sqlite3.h>

namespace {

using namespace orvanel;

const std::filesystem::path& LibraryFolder() {
    static const std::filesystem::path folder = fuzz::PrivateFolder() / "library";
    return folder;
}

// A new empty library, made once and copied for every input that gives rows.
const std::filesystem::path& EmptyLibrary() {
    static const std::filesystem::path file = [] {
        auto f = fuzz::PrivateFolder() / "empty.tdb";
        TdmDB::CreateEmpty(f);
        return f;
    }();
    return file;
}

void FreshFolder() {
    std::filesystem::remove_all(LibraryFolder());
    std::filesystem::create_directories(LibraryFolder());
}

GenerationParams ParamsFrom(fuzz::Fields& fields) {
    GenerationParams p;
    for (std::uint8_t t : fields.Bytes())
        p.Tonics.push_back(static_cast<std::int8_t>(t));
    p.BeatsPerBar = fields.Number();
    p.Choruses = fields.Number();
    p.SilenceBars = fields.Number();
    const int flags = fields.Number();
    p.DownFirst = flags & 1;
    p.ChordPerBar = flags & 2;
    p.Tempo = fields.Number();
    return p;
}

template <typename Row> std::int32_t NthId(LibraryTable<Row>& table, std::size_t n) {
    const auto ids = table.IDs();
    return ids.empty() ? -1 : ids[n % ids.size()];
}

// What the program does with an open library: settings, presets and pictures at start-up,
// then a few generations over its rows.
void Exercise(TdmDB& db, GenerationParams p) {
    ReadRememberedSettings(db);
    LoadCircle(db);
    db.Presets().List();
    db.ReadPresetsOrder();
    for (const RhythmRow& row : db.Rhythms().List()) {
        try {
            ReadBmp(row.Graphic);
        } catch (const BmpError&) {
        }
    }
    if (p.Tonics.empty())
        p.Tonics = {0, 5, 10};
    for (std::size_t n = 0; n < 3; ++n) {
        p.ModeID = NthId(db.Modes(), n);
        p.SchemaID = NthId(db.Schemas(), n);
        p.PatternID = NthId(db.Rhythms(), n);
        p.InstrumentID = n == 2 ? -1 : NthId(db.Instruments(), n);
        try {
            BuildSong(LoadSongInputs(db, p), p);
        } catch (const GenerationError&) {
        }
    }
}

void AddRows(TdmDB& db, fuzz::Fields& fields) {
    ModeCategRow category;
    category.Name = fields.Text();
    category.Data = fields.Bytes();
    category.NumNotes = static_cast<std::int16_t>(category.Data.size());
    const std::int32_t categoryId = db.ModeCategs().Append(category);
    ModeRow mode;
    mode.Category = categoryId;
    mode.Degree = static_cast<std::int16_t>(fields.Number());
    mode.Name = fields.Text();
    mode.Data = fields.Bytes();
    db.Modes().Append(mode);
    SchemaRow schema;
    schema.Name = fields.Text();
    schema.StepUp = static_cast<std::int16_t>(fields.Number());
    schema.StepDown = static_cast<std::int16_t>(fields.Number());
    schema.SemiTonesUp = fields.Bytes();
    schema.SemiTonesDown = fields.Bytes();
    db.Schemas().Append(schema);
    RhythmRow rhythm;
    rhythm.Data = fields.Bytes();
    rhythm.Graphic = fields.Bytes();
    db.Rhythms().Append(rhythm);
    InstrumentRow instrument;
    instrument.Name = fields.Text();
    instrument.Transpose = static_cast<std::int16_t>(fields.Number());
    instrument.MinRange = static_cast<std::int16_t>(fields.Number());
    instrument.MaxRange = static_cast<std::int16_t>(fields.Number());
    db.Instruments().Append(instrument);
    const std::string name = fields.Text();
    db.WriteConfigString(name, fields.Text());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshFolder();
    const fuzz::Input input(data, size);
    const std::filesystem::path file = TdmDB::PathIn(LibraryFolder());
    const bool wholeFile = size > 0 && data[0] == 'F';
    if (wholeFile)
        fuzz::WriteBytes(file, fuzz::AsText(input.subspan(1)));
    else
        std::filesystem::copy_file(EmptyLibrary(), file);
    try {
        TdmDB db(LibraryFolder());
        fuzz::Fields fields(wholeFile ? fuzz::Input() : input);
        if (!wholeFile)
            AddRows(db, fields);
        Exercise(db, wholeFile ? GenerationParams() : ParamsFrom(fields));
    } catch (const LibraryError&) {
        // A file that is not a library, or a damaged one: refused with a message.
    }
    return 0;
}
