#pragma once
// The online help, inside the program: the help page of the interface language in a browser
// pane, its sections listed beside it, and a search box that keeps the sections holding the
// words searched for and finds them in the page.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace orvanel {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // page: the HTML of the help page.
    explicit HelpWindow(const QString& page, QWidget* parent = nullptr);

    // The sections' titles, in the page's order.
    QStringList Sections() const;
    // The sections the search box keeps (all of them when it is empty).
    QStringList ShownSections() const;
    // The section shown at the top of the page pane.
    void ShowSection(int index);

private:
    void Search(const QString& words);
    void FindNext();

    QLineEdit* edtSearch_;
    QListWidget* lstSections_;
    QTextBrowser* page_;
    QLabel* lblFound_;
    std::vector<int> sectionStarts_; // the document position of each section's title
};

// The help page built into the program, in the interface language (English when there is no
// page for it).
QString HelpPage();

// Shows the help window of parent, made on first use, and brings it to the front.
HelpWindow* ShowHelp(QWidget* parent);

} // namespace orvanel
