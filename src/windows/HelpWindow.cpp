/*
 * Shows an HTML page beside a list of its sections and searches both. The constructor loads the
 * page, then walks its blocks once to fill the list and sectionStarts_ together, so row i of the
 * list and entry i of the vector stand for the same section; the other methods rely on that.
 * Choosing a row scrolls the page, while typing hides the rows that do not match and moves to a
 * match in the page. ShowHelp keeps one such window for each parent.
 */
#include "windows/HelpWindow.h"

#include "windows/Texts.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orvanel {
namespace {

// Every word of the search, in any case, somewhere in the text.
bool HoldsAll(const QString& text, const QStringList& words) {
    for (const QString& word : words)
        if (!text.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace

HelpWindow::HelpWindow(const QString& page, QWidget* parent) : QDialog(parent) {
    setObjectName("HelpWindow");
    setWindowTitle(Tr("Orvanel help"));
    // Replaces the dialog type with that of an ordinary window; the parent still owns it.
    setWindowFlags(Qt::Window);
    setSizeGripEnabled(true);
    resize(880, 620);

    edtSearch_ = new QLineEdit(this);
    edtSearch_->setObjectName("edtSearch");
    edtSearch_->setPlaceholderText(Tr("Search"));
    edtSearch_->setClearButtonEnabled(true);
    edtSearch_->setToolTip(Tr("Keeps the sections that hold every word; Enter finds the next one"));
    lstSections_ = new QListWidget(this);
    lstSections_->setObjectName("lstSections");
    lblFound_ = new QLabel(this);
    lblFound_->setObjectName("lblFound");
    lblFound_->setWordWrap(true);
    page_ = new QTextBrowser(this);
    page_->setObjectName("page");
    page_->setOpenExternalLinks(true);
    page_->setHtml(page);

    // The sections are the page's second-level titles.
    for (QTextBlock block = page_->document()->begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 2) {
            // Both lists must grow together: a row number is used as an index into sectionStarts_.
            sectionStarts_.push_back(block.position());
            lstSections_->addItem(block.text());
        }

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel(Tr("Contents"), side));
    sideLayout->addWidget(edtSearch_);
    sideLayout->addWidget(lstSections_, 1);
    sideLayout->addWidget(lblFound_);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(side);
    splitter->addWidget(page_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 650});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    connect(lstSections_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ShowSection(row);
    });
    connect(edtSearch_, &QLineEdit::textChanged, this, &HelpWindow::Search);
    connect(edtSearch_, &QLineEdit::returnPressed, this, &HelpWindow::FindNext);
}

QStringList HelpWindow::Sections() const {
    QStringList titles;
    for (int i = 0; i < lstSections_->count(); ++i)
        titles << lstSections_->item(i)->text();
    return titles;
}

QStringList HelpWindow::ShownSections() const {
    QStringList titles;
    for (int i = 0; i < lstSections_->count(); ++i)
        if (!lstSections_->item(i)->isHidden())
            titles << lstSections_->item(i)->text();
    return titles;
}

void HelpWindow::ShowSection(int index) {
    if (index < 0 || index >= static_cast<int>(sectionStarts_.size()))
        return;
    QTextCursor cursor(page_->document());
    cursor.setPosition(sectionStarts_[static_cast<std::size_t>(index)]);
    page_->setTextCursor(cursor);
    // The title at the top of the pane, not merely somewhere in view.
    page_->verticalScrollBar()->setValue(page_->verticalScrollBar()->maximum());
    // From the very bottom, the view scrolls up just far enough to show the cursor, which leaves
    // the title at the top edge. Near the end of the page there may be too little text below for
    // that.
    page_->ensureCursorVisible();
}

void HelpWindow::Search(const QString& text) {
    // An empty search gives no words, HoldsAll is then true for every section, and the whole list
    // comes back.
    const QStringList words = text.simplified().split(' ', Qt::SkipEmptyParts);
    const QTextDocument* document = page_->document();
    int kept = 0;
    for (int i = 0; i < lstSections_->count(); ++i) {
        const int start = sectionStarts_[static_cast<std::size_t>(i)];
        // A section runs up to the next title. With titles at 10 and 50, the first selection
        // covers 10 to 49 and leaves out the next title. For the last section characterCount() - 1
        // is the last position a cursor can take.
        const int end = i + 1 < lstSections_->count()
                            ? sectionStarts_[static_cast<std::size_t>(i) + 1]
                            : document->characterCount();
        QTextCursor section(page_->document());
        section.setPosition(start);
        section.setPosition(end - 1, QTextCursor::KeepAnchor);
        const bool keep = HoldsAll(section.selectedText(), words);
        lstSections_->item(i)->setHidden(!keep);
        kept += keep ? 1 : 0;
    }
    lblFound_->setText(words.isEmpty() ? QString()
                       : kept == 0     ? Tr("No section holds these words")
                                       : QString());
    if (!words.isEmpty())
        FindNext();
}

void HelpWindow::FindNext() {
    // Sections are matched on all the words, but the page is searched for the first one alone:
    // "minor scale" looks for "minor".
    const QString first = edtSearch_->text().simplified().section(' ', 0, 0);
    if (first.isEmpty())
        return;
    if (!page_->find(first)) {
        // From the top again once the end is reached.
        page_->moveCursor(QTextCursor::Start);
        // If the word is nowhere in the page, this fails too and the cursor stays at the top.
        page_->find(first);
    }
}

QString HelpPage() {
    const QString language = QLocale().language() == QLocale::French ? "-fr" : "";
    QFile file(QString(":/help/orvanel-help%1.html").arg(language));
    if (!file.exists())
        file.setFileName(":/help/orvanel-help.html");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

HelpWindow* ShowHelp(QWidget* parent) {
    // The empty name matches a help window of any name. Closing the window merely hides it, so the
    // next call finds it again with its search and position. parent must not be null.
    auto* help = parent->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (help == nullptr)
        help = new HelpWindow(HelpPage(), parent);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

} // namespace orvanel
