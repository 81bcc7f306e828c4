#pragma once
// The live view of a listened preview: the key being played with its running figure, a strip
// of the notes just played coloured by their verdict, the figures of each key and chorus at
// their end, and why the closed ladder moved the tempo or not.

#include "listening/LiveSession.h"

#include <QDialog>
#include <deque>

class QLabel;
class QStackedWidget;
class QTableWidget;

namespace orvanel {

// One note of the strip.
struct StripNote {
    int Note = -1; // expected note, -1 for an extra one
    Verdict Kind = Verdict::Right;
    QString Name;   // the note expected (heard, for an extra)
    QString Detail; // what was wrong with it
};

// The notes just played, filling from the left, the newest on the right.
class NoteStrip : public QWidget {
    Q_OBJECT
public:
    explicit NoteStrip(QWidget* parent = nullptr);
    void Clear();
    // A later verdict of a note already shown replaces it.
    void Add(const StripNote& note);
    const std::deque<StripNote>& Notes() const { return notes_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::deque<StripNote> notes_;
};

// The colour of a verdict, the same in the strip and its legend.
QColor VerdictColour(Verdict v);
// What the strip writes under a note: the pitch heard, how far off.
StripNote StripNoteOf(const NoteVerdict& v, const ExpectedPlay& play);
// The status line of the closed ladder's decision, in the interface language.
QString LadderStatusLine(const LadderDecision& d, const CleanChorusRule& rule, int choruses);

class TfmLiveView : public QDialog {
    Q_OBJECT
public:
    explicit TfmLiveView(QWidget* parent = nullptr);

    // A listened preview starts: the view is emptied. rule: what the figures are held to.
    void Begin(const CleanChorusRule& rule);
    void Show(const LiveNews& news, const RunningFigure& running, const ExpectedPlay& play);
    // Why the closed ladder moved the tempo or not after that chorus.
    void SayLadder(int chorus, const QString& text);
    // The last choruses' lines, oldest first.
    const QStringList& ChorusLines() const { return chorusLines_; }

private:
    void AddKey(const KeyFigures& k);
    void AddChorusLine(int chorus, const QString& text);

    CleanChorusRule rule_;
    QStringList chorusLines_;
    QLabel* lblRunning_;
    NoteStrip* strip_;
    QTableWidget* tblKeys_;
    QLabel* lblNoKeys_;
    QStackedWidget* keysArea_;
    QLabel* lblChorus_;
};

} // namespace orvanel
