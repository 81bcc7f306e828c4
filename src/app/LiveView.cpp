/*
 * Turns the listening session's verdicts and figures into what the player sees. Begin empties the
 * view and keeps the rule for a clean chorus; Show then feeds each batch of news to the strip, the
 * key table and the chorus lines. Choruses judged by the ladder are left out of Show, and their
 * text comes through SayLadder instead. The strip holds plain notes and paints them itself, while
 * the helpers above it choose colours, names and wording.
 */
#include "app/LiveView.h"

#include "music/Pitch.h"
#include "windows/Texts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace orvanel {
namespace {

constexpr std::size_t kStripNotes = 24; // kept, for a window widened to show them
constexpr int kShownNotes = 16;         // in the window's first width
constexpr qsizetype kChorusLines = 4;
constexpr int kBoxWidth = 52, kBoxHeight = 52, kGap = 4;

// A heard pitch can lie between two semitones, so it is rounded to the nearest: 60.4 is named as
// 60, 60.6 as 61.
QString PitchName(double pitch, int fifths) {
    return FromUtf8(std::string(PitchClassName(static_cast<int>(std::lround(pitch)), fifths)));
}

// The font made smaller until the text fits that width (a longer word in another language).
QFont FittingFont(QFont font, const QString& text, int width) {
    // Goes down by half a point at a time and stops at 5 points, even if the text is still too
    // wide.
    while (font.pointSizeF() > 5 && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

QString Ms(double ms) {
    return QString("%1%2").arg(ms > 0 ? "+" : "").arg(std::lround(ms));
}

QString Whole(double v) {
    return QString::number(std::lround(v));
}

QString FiguresOf(const ChorusFigures& f) {
    return Tr("%1 % right, %2 ms off").arg(Whole(f.RightPercent), Ms(f.MedianOffsetMs));
}

// Names the limits that were missed, with the rule's own numbers. Both are joined when both flags
// are set; without TooFewRight the timing is given as the reason, so call it only for a chorus
// that was not clean.
QString WhyNotClean(const LadderDecision& d, const CleanChorusRule& rule) {
    const QString few = Tr("fewer than %1 % right").arg(Whole(rule.MinRightPercent));
    const QString off = Tr("more than %1 ms off the beat").arg(Whole(rule.MaxMedianOffsetMs));
    if (d.TooFewRight && d.TooFarOff)
        return Tr("%1 and %2").arg(few, off);
    return d.TooFewRight ? few : off;
}

// A default QColor is invalid, so a cell made without a colour keeps the table's own text colour.
QTableWidgetItem* Cell(const QString& text, const QColor& colour = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (colour.isValid())
        item->setForeground(colour);
    return item;
}

} // namespace

// Early and late share one colour, which lets the legend cover both with a single entry.
QColor VerdictColour(Verdict v) {
    switch (v) {
    case Verdict::Right:
        return QColor(0x2e, 0x9d, 0x3a);
    case Verdict::Wrong:
        return QColor(0xd0, 0x30, 0x2a);
    case Verdict::Octave:
        return QColor(0x8e, 0x44, 0xad);
    case Verdict::Early:
    case Verdict::Late:
        return QColor(0xe0, 0x9a, 0x00);
    case Verdict::Missed:
        return QColor(0x9a, 0x9a, 0x9a);
    case Verdict::Extra:
        return QColor(0x5a, 0x7d, 0xb0);
    }
    return Qt::black;
}

// An extra note has no expected note (index below zero), so its name comes from the pitch heard.
// For the others the name is the expected pitch, and the detail says how the playing differed.
StripNote StripNoteOf(const NoteVerdict& v, const ExpectedPlay& play) {
    StripNote s;
    s.Note = v.Note;
    s.Kind = v.Kind;
    // The passage at the verdict's tick gives the key signature, so the expected and the heard
    // note are spelled in the same key.
    const int fifths = play.Passages()[static_cast<std::size_t>(play.PassageAt(v.Tick))].Fifths;
    const double expected =
        v.Note >= 0 ? play.Notes()[static_cast<std::size_t>(v.Note)].Pitch : v.HeardPitch;
    s.Name = PitchName(expected, fifths);
    switch (v.Kind) {
    case Verdict::Wrong:
        s.Detail = PitchName(v.HeardPitch, fifths);
        break;
    case Verdict::Octave: // the printed signs for an octave higher or lower
        s.Detail = v.HeardPitch > expected ? "8va" : "8vb";
        break;
    case Verdict::Early:
    case Verdict::Late:
        s.Detail = Ms(v.OffsetMs);
        break;
    case Verdict::Missed:
        s.Detail = Tr("missed");
        break;
    case Verdict::Extra:
        s.Detail = Tr("extra");
        break;
    case Verdict::Right:
        break;
    }
    return s;
}

// Puts the ladder's decision into one sentence. With one clean chorus of the two needed at tempo
// 80, StayClean reads "1 of 2 at this tempo: tempo stays at 80". Successive arg calls fill the
// lowest marker left, so their order must follow the numbers in the text.
QString LadderStatusLine(const LadderDecision& d, const CleanChorusRule& rule, int choruses) {
    const QString figures = FiguresOf(d.Figures);
    switch (d.Move) {
    case LadderMove::Up:
        return Tr("Clean chorus (%1): tempo up to %2").arg(figures).arg(d.Tempo);
    case LadderMove::AtTarget:
        return Tr("Clean chorus (%1): the target tempo %2 is reached").arg(figures).arg(d.Tempo);
    case LadderMove::StayClean:
        return Tr("Clean chorus (%1), %2 of %3 at this tempo: tempo stays at %4")
            .arg(figures)
            .arg(d.CleanAtTempo)
            .arg(choruses)
            .arg(d.Tempo);
    case LadderMove::StayNotClean:
        return Tr("Not clean (%1: %2): tempo stays at %3")
            .arg(figures, WhyNotClean(d, rule))
            .arg(d.Tempo);
    case LadderMove::Back:
        return Tr("Second chorus in a row not clean (%1: %2): tempo back to %3")
            .arg(figures, WhyNotClean(d, rule))
            .arg(d.Tempo);
    }
    return {};
}

NoteStrip::NoteStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("NoteStrip");
    setMinimumHeight(kBoxHeight + 2 * kGap);
}

QSize NoteStrip::sizeHint() const {
    // Room for 16 boxes with a gap on both sides of each: 16 * (52 + 4) + 4 = 900 wide and 52 + 2
    // * 4 = 60 high.
    return {kShownNotes * (kBoxWidth + kGap) + kGap, kBoxHeight + 2 * kGap};
}

void NoteStrip::Clear() {
    notes_.clear();
    update();
}

void NoteStrip::Add(const StripNote& note) {
    // Searched from the newest back, and a match is overwritten in its place, so the order of the
    // strip does not change. Extra notes all carry -1 and cannot be told apart by number, so they
    // skip the search and are appended.
    if (note.Note >= 0)
        for (auto it = notes_.rbegin(); it != notes_.rend(); ++it)
            if (it->Note == note.Note) {
                *it = note;
                update();
                return;
            }
    notes_.push_back(note);
    while (notes_.size() > kStripNotes)
        notes_.pop_front();
    update();
}

void NoteStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont name = font();
    name.setBold(true);
    name.setPointSizeF(name.pointSizeF() * 1.3);
    QFont detail = font();
    detail.setPointSizeF(detail.pointSizeF() * 0.85);
    // The notes fill the strip from the left; once it is full, the newest stays on the right and
    // the oldest leave on the left.
    const auto fit = static_cast<std::size_t>(std::max(0, (width() - kGap) / (kBoxWidth + kGap)));
    // At 900 pixels (900 - 4) / 56 gives 16 boxes, so of 24 kept notes the newest 16 are drawn. A
    // strip too narrow for one box draws none.
    const std::size_t shown = std::min(notes_.size(), fit);
    // The left edge of the last box: with 3 notes shown it is 4 + 2 * 56 = 116. The loop walks
    // from the newest note to older ones and moves x left by 56 each time, ending at 4.
    int x = kGap + (static_cast<int>(shown) - 1) * (kBoxWidth + kGap);
    for (auto it = notes_.rbegin(); it != notes_.rbegin() + static_cast<std::ptrdiff_t>(shown);
         ++it, x -= kBoxWidth + kGap) {
        const QRectF box(x, kGap, kBoxWidth, kBoxHeight);
        const QColor colour = VerdictColour(it->Kind);
        // Missed and extra notes have no matching pair of expected and played note. They are drawn
        // as outlines on white, with a dashed border for the missed one.
        const bool hollow = it->Kind == Verdict::Missed || it->Kind == Verdict::Extra;
        p.setPen(QPen(colour, 2, it->Kind == Verdict::Missed ? Qt::DashLine : Qt::SolidLine));
        p.setBrush(hollow ? QColor(Qt::white) : colour);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
        p.setPen(hollow ? colour : QColor(Qt::white));
        p.setFont(name);
        // The name takes the upper half of the box and the detail the lower, each 22 pixels high
        // once 4 pixels are left free at the edge.
        p.drawText(box.adjusted(0, 4, 0, -kBoxHeight / 2), Qt::AlignCenter, it->Name);
        // Leaves 4 pixels on each side, so the text must fit into 44. The size is worked out for
        // each note, as translated words differ in length.
        p.setFont(FittingFont(detail, it->Detail, kBoxWidth - 8));
        p.drawText(box.adjusted(0, kBoxHeight / 2, 0, -4), Qt::AlignCenter, it->Detail);
    }
}

// Builds the widgets once; Begin and Show later change only their contents. The widgets get this
// dialog as parent, so Qt deletes them with it.
TfmLiveView::TfmLiveView(QWidget* parent) : QDialog(parent) {
    setObjectName("TfmLiveView");
    setWindowTitle(Tr("Listening"));
    // A tool window stays above its parent window, so the view remains visible while the main
    // window is used.
    setWindowFlag(Qt::Tool);
    lblRunning_ = new QLabel(this);
    lblRunning_->setObjectName("lblRunning");
    QFont big = lblRunning_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblRunning_->setFont(big);
    strip_ = new NoteStrip(this);
    auto* legend = new QHBoxLayout;
    // The colour comes from VerdictColour, as in the strip, so a changed colour changes in both
    // places.
    for (const auto& [kind, text] :
         std::initializer_list<std::pair<Verdict, const char*>>{{Verdict::Right, "right"},
                                                                {Verdict::Wrong, "wrong note"},
                                                                {Verdict::Octave, "octave off"},
                                                                {Verdict::Late, "early or late"},
                                                                {Verdict::Missed, "missed"},
                                                                {Verdict::Extra, "extra"}}) {
        auto* item = new QLabel(QString("<span style='color:%1'>\u25A0</span> %2")
                                    .arg(VerdictColour(kind).name(), Tr(text)),
                                this);
        legend->addWidget(item);
    }
    legend->addStretch(1);
    // AddKey fills these seven columns by number, so a column added or moved here must be changed
    // there too.
    tblKeys_ = new QTableWidget(0, 7, this);
    tblKeys_->setObjectName("tblKeys");
    tblKeys_->setHorizontalHeaderLabels({Tr("Key"), Tr("Chorus"), Tr("Tempo"), Tr("Right"),
                                         Tr("Timing (ms)"), Tr("Evenness"), Tr("Drift (ms)")});
    tblKeys_->verticalHeader()->hide();
    tblKeys_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblKeys_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tblKeys_->horizontalHeader()->setStretchLastSection(false);
    // Until a key ends, its place says what will come there.
    lblNoKeys_ = new QLabel(Tr("The figures of each key appear here when the key ends."), this);
    lblNoKeys_->setObjectName("lblNoKeys");
    lblNoKeys_->setAlignment(Qt::AlignCenter);
    lblNoKeys_->setWordWrap(true);
    lblNoKeys_->setStyleSheet("color: #808080;");
    keysArea_ = new QStackedWidget(this);
    keysArea_->addWidget(lblNoKeys_);
    keysArea_->addWidget(tblKeys_);
    lblChorus_ = new QLabel(this);
    lblChorus_->setObjectName("lblChorus");
    lblChorus_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRunning_);
    layout->addWidget(strip_);
    layout->addLayout(legend);
    layout->addWidget(lblChorus_);
    // The only stretching entry, so extra height goes to the key table or its placeholder.
    layout->addWidget(keysArea_, 1);
    resize(strip_->sizeHint().width() + 24, 420);
}

void TfmLiveView::Begin(const CleanChorusRule& rule) {
    // Kept for AddKey, which colours each key's figures by this rule.
    rule_ = rule;
    strip_->Clear();
    tblKeys_->setRowCount(0);
    keysArea_->setCurrentWidget(lblNoKeys_);
    lblRunning_->setText(Tr("Listening: play along from the first bar"));
    chorusLines_.clear();
    lblChorus_->clear();
}

// Called at each poll, often with no news, so it only adds to what is shown. Emptying the view is
// left to Begin.
void TfmLiveView::Show(const LiveNews& news, const RunningFigure& running,
                       const ExpectedPlay& play) {
    for (const NoteVerdict& v : news.Verdicts)
        strip_->Add(StripNoteOf(v, play));
    for (const KeyFigures& k : news.KeysEnded)
        AddKey(k);
    // With the closed ladder, its decision says the figures and more.
    for (const ChorusEnd& c : news.ChorusesEnded)
        if (!c.Ladder)
            AddChorusLine(c.Chorus, FiguresOf(c.Figures));
    // Until a first note is judged, the invitation to play along set by Begin stays in place.
    if (running.Judged > 0)
        lblRunning_->setText(Tr("Key %1, chorus %2: %3 of %4 right")
                                 .arg(FromUtf8(running.Key))
                                 .arg(running.Chorus)
                                 .arg(running.Right)
                                 .arg(running.Judged));
}

void TfmLiveView::SayLadder(int chorus, const QString& text) {
    AddChorusLine(chorus, text);
}

void TfmLiveView::AddChorusLine(int chorus, const QString& text) {
    chorusLines_ << Tr("Chorus %1: %2").arg(chorus).arg(text);
    // The fifth line pushes out the first, so the label shows the last four choruses, oldest on
    // top.
    while (chorusLines_.size() > kChorusLines)
        chorusLines_.removeFirst();
    lblChorus_->setText(chorusLines_.join('\n'));
}

// Newest on top; the share right and the timing in green when clean, red when not.
void TfmLiveView::AddKey(const KeyFigures& k) {
    // Replaces the placeholder when the first key ends; for later keys it changes nothing.
    keysArea_->setCurrentWidget(tblKeys_);
    // Older rows move down by one, which is why the cells below are all set in row 0.
    tblKeys_->insertRow(0);
    // Right share and timing are judged together, so both cells get the same colour even if only
    // one of them missed its limit.
    const bool clean = IsClean(rule_, k.RightPercent(), k.MedianOffsetMs);
    const QColor verdict = VerdictColour(clean ? Verdict::Right : Verdict::Wrong);
    auto* key = new QTableWidgetItem(FromUtf8(k.Key));
    QFont bold = key->font();
    bold.setBold(true);
    key->setFont(bold);
    tblKeys_->setItem(0, 0, key);
    tblKeys_->setItem(0, 1, Cell(QString::number(k.Chorus)));
    tblKeys_->setItem(0, 2, Cell(QString::number(k.Tempo)));
    tblKeys_->setItem(0, 3, Cell(QString("%1 %").arg(Whole(k.RightPercent())), verdict));
    tblKeys_->setItem(0, 4, Cell(Ms(k.MedianOffsetMs), verdict));
    QString evenness = QString("\u00B1%1 ms").arg(Whole(k.TimingSpreadMs));
    // The spread in loudness is optional and is left out when there is none, while a missing drift
    // shows as a dash.
    if (k.LevelSpreadDb)
        evenness += QString(", \u00B1%1 dB").arg(Whole(*k.LevelSpreadDb));
    tblKeys_->setItem(0, 5, Cell(evenness));
    tblKeys_->setItem(0, 6, Cell(k.DriftMs ? Ms(*k.DriftMs) : QString("\u2014")));
}

} // namespace orvanel
