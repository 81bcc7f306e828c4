#pragma once
// The degrees dialog: the semitone structure of a scale (number of notes, semitones between
// consecutive degrees), its name and, for a mode, the degree of its category it starts on.
// It only returns what the user confirmed; the scales editor writes the library.

#include "store/LibraryRows.h"

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvanel {

// A step list: the semitones between consecutive degrees, the last one up to the octave.
using TArrayByte = Bytes;

inline constexpr int kMinNotes = 4;
inline constexpr int kMaxNotes = 12;
inline constexpr int kIntervalFields = kMaxNotes - 1;

// The numeral of a degree counted from 0: "I" for 0 up to "XII" for 11; empty outside.
QString DegreeNumeral(int degree);

// The steps of a scale started on its degree `by` (0 = unchanged), wrapping around.
TArrayByte RotatedSteps(const TArrayByte& steps, std::size_t by);

class TfmDegrees : public QDialog {
    Q_OBJECT
public:
    explicit TfmDegrees(QWidget* parent = nullptr);

    void ShowDegreeChoice(bool show);
    void SetSteps(const TArrayByte& steps);
    void SetDegree(int index);
    // Offers the numerals "I" to the n-th in the degree choice, keeping the chosen one when it
    // is still offered: a mode's degree counts in its category, which may have more notes.
    void SetDegreeCount(int n);
    // For a new mode: picking a degree shows the category's steps started on that degree.
    void SetRotationSource(const TArrayByte& categorySteps);
    TArrayByte GetSteps() const;

    QString ScaleName() const;
    void SetScaleName(const QString& name);
    // The selected entry of the degree choice, -1 when none.
    int Degree() const;

    // The first n-1 fields are filled and add up to less than 12.
    bool StepsValid() const;
    // Why "Validate" is disabled, empty when it is not.
    QString ValidateProblem() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int NotesCount() const;
    int FieldsSum() const;
    void AdjustPanel();
    void SetValidate();
    void ShowSteps(const TArrayByte& steps);
    void ShowFieldText(QLineEdit* field, const QString& text);
    void DegreeChosen();
    TArrayByte rotationSource_;
    QLabel* lblTotal_;

    QLineEdit* edtScaleName_;
    QComboBox* cbxNotesCount_;
    QLabel* lblModeDegree_;
    QComboBox* cbxModeDegree_;
    QWidget* pnlSemiTones_;
    QWidget* pnlDegrees_;
    std::array<QLineEdit*, kIntervalFields> edtDeg_{};
    QPushButton* btnValidate_;
    QPushButton* btnCancel_;
};

} // namespace orvanel
