/*
 * Gives generic table code what it needs to store each row type: the SQL table name, the columns
 * after ID, the sort order, and a Bind and Read pair that move a row into and out of a statement.
 * Values are matched by position, so kColumns, Bind and Read of one specialization must change
 * together. Texts pass through LibraryText when bound and are taken as stored when read. Bind
 * leaves the ID out, while Read takes it from column 0.
 */
#pragma once
// How each library row maps to its table: name, columns after ID, text sizes and order.

#include "store/LibraryRows.h"
#include "store/LibraryText.h"
#include "store/SqliteStatement.h"

#include <array>

namespace orvanel {

// Declared without a body, so using a row type that has no specialization fails to compile.
template <typename Row> struct TableTraits;

// Column k of a statement's values is bound at index k + 1; reads start at column 1
// (column 0 is ID).

template <> struct TableTraits<ModeCategRow> {
    static constexpr const char* kTable = "tblModeCategs";
    static constexpr std::array kColumns = {"Name", "NumNotes", "Data"};
    static constexpr const char* kOrder = "rowid";
    static void Bind(SqliteStatement& s, const ModeCategRow& r) {
        // The limit counts characters, not bytes: 50 Windows-1252 characters can take up to 150
        // bytes as UTF-8.
        s.Text(1, LibraryText(r.Name, 50));
        s.Int(2, r.NumNotes);
        s.Blob(3, r.Data);
    }
    static ModeCategRow Read(const SqliteStatement& s) {
        // The braces fill the row by position, ID first. They refuse implicit narrowing, hence the
        // explicit casts; NumNotes must fit 16 bits to survive a round trip.
        return {static_cast<std::int32_t>(s.ColumnInt(0)), s.ColumnText(1),
                static_cast<std::int16_t>(s.ColumnInt(2)), s.ColumnBlob(3)};
    }
};

template <> struct TableTraits<ModeRow> {
    static constexpr const char* kTable = "tblModes";
    static constexpr std::array kColumns = {"Category", "Degree", "Name", "Data"};
    // rowid settles ties between equal degrees: rows appended with degrees 2, 1, 2 are listed as
    // second, first, third.
    static constexpr const char* kOrder = "Degree, rowid";
    static void Bind(SqliteStatement& s, const ModeRow& r) {
        s.Int(1, r.Category);
        s.Int(2, r.Degree);
        s.Text(3, LibraryText(r.Name, 200));
        s.Blob(4, r.Data);
    }
    static ModeRow Read(const SqliteStatement& s) {
        // Category holds the ID of a category and keeps 32 bits, while Degree is cut to 16.
        return {static_cast<std::int32_t>(s.ColumnInt(0)),
                static_cast<std::int32_t>(s.ColumnInt(1)),
                static_cast<std::int16_t>(s.ColumnInt(2)), s.ColumnText(3), s.ColumnBlob(4)};
    }
};

template <> struct TableTraits<SchemaRow> {
    static constexpr const char* kTable = "tblSchemas";
    static constexpr std::array kColumns = {"Name", "StepUp", "StepDown", "SemiTonesUp",
                                            "SemiTonesDown"};
    static constexpr const char* kOrder = "rowid";
    static void Bind(SqliteStatement& s, const SchemaRow& r) {
        s.Text(1, LibraryText(r.Name, 150));
        s.Int(2, r.StepUp);
        s.Int(3, r.StepDown);
        // Both step tables are blobs, so swapping their places in only one of Bind and Read would
        // exchange up and down without any error.
        s.Blob(4, r.SemiTonesUp);
        s.Blob(5, r.SemiTonesDown);
    }
    static SchemaRow Read(const SqliteStatement& s) {
        return {static_cast<std::int32_t>(s.ColumnInt(0)),
                s.ColumnText(1),
                static_cast<std::int16_t>(s.ColumnInt(2)),
                static_cast<std::int16_t>(s.ColumnInt(3)),
                s.ColumnBlob(4),
                s.ColumnBlob(5)};
    }
};

template <> struct TableTraits<RhythmRow> {
    static constexpr const char* kTable = "tblRhythms";
    // Neither column is text, so no character set or length limit is applied to a rhythm here.
    static constexpr std::array kColumns = {"Data", "Graphic"};
    static constexpr const char* kOrder = "rowid";
    static void Bind(SqliteStatement& s, const RhythmRow& r) {
        s.Blob(1, r.Data);
        s.Blob(2, r.Graphic);
    }
    static RhythmRow Read(const SqliteStatement& s) {
        return {static_cast<std::int32_t>(s.ColumnInt(0)), s.ColumnBlob(1), s.ColumnBlob(2)};
    }
};

template <> struct TableTraits<InstrumentRow> {
    static constexpr const char* kTable = "tblInstruments";
    static constexpr std::array kColumns = {"Name", "Transpose", "MinRange", "MaxRange",
                                            "BiabTranspose"};
    static constexpr const char* kOrder = "rowid";
    static void Bind(SqliteStatement& s, const InstrumentRow& r) {
        s.Text(1, LibraryText(r.Name, 100));
        s.Int(2, r.Transpose);
        s.Int(3, r.MinRange);
        s.Int(4, r.MaxRange);
        // BiabTranspose is stored as text of at most 32 characters, unlike the numeric Transpose,
        // so it is bound and read with the text calls.
        s.Text(5, LibraryText(r.BiabTranspose, 32));
    }
    static InstrumentRow Read(const SqliteStatement& s) {
        return {
            static_cast<std::int32_t>(s.ColumnInt(0)), s.ColumnText(1),
            static_cast<std::int16_t>(s.ColumnInt(2)), static_cast<std::int16_t>(s.ColumnInt(3)),
            static_cast<std::int16_t>(s.ColumnInt(4)), s.ColumnText(5)};
    }
};

template <> struct TableTraits<PresetRow> {
    static constexpr const char* kTable = "tblPresets";
    static constexpr std::array kColumns = {"Scale", "Mode", "Schema", "Rhythm", "Caption"};
    static constexpr const char* kOrder = "rowid";
    // The four numbers are IDs of other entries and keep their full 32 bits. Scale names a mode
    // category: FindEntryUses compares it with a category's ID.
    static void Bind(SqliteStatement& s, const PresetRow& r) {
        s.Int(1, r.Scale);
        s.Int(2, r.Mode);
        s.Int(3, r.Schema);
        s.Int(4, r.Rhythm);
        s.Text(5, LibraryText(r.Caption, 50));
    }
    static PresetRow Read(const SqliteStatement& s) {
        return {
            static_cast<std::int32_t>(s.ColumnInt(0)), static_cast<std::int32_t>(s.ColumnInt(1)),
            static_cast<std::int32_t>(s.ColumnInt(2)), static_cast<std::int32_t>(s.ColumnInt(3)),
            static_cast<std::int32_t>(s.ColumnInt(4)), s.ColumnText(5)};
    }
};

} // namespace orvanel
