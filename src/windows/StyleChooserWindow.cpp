/*
 * Shows the style tree made by chooser_ and returns the user's choice. ChooseStyle hands the
 * dialog a category and a typed name and runs it; showEvent builds the tree once, and each change
 * of the current item goes through FocusChanged to chooser_, which decides whether OK is enabled.
 * Every item stores its path of child indexes, which is how a selected row finds its node again.
 * The tree is built and the preselection asked for just once, so category and name are set before
 * the dialog is shown.
 */
#include "windows/StyleChooserWindow.h"

#include "windows/GlyphIcon.h"
#include "windows/Texts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvanel {
namespace {

constexpr int kPathRole = Qt::UserRole;

// imglStyles: 0 group, 1 unknown beats, 2 four beats, 3 three beats.
QIcon StyleIcon(int index) {
    // Index 1 has no case of its own: it shares the question mark with any unexpected value.
    switch (index) {
    case 0:
        return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    case 2:
        return GlyphIcon("4", QColor(0x2f, 0x6d, 0x9c));
    case 3:
        return GlyphIcon("3", QColor(0x3a, 0x8a, 0x4a));
    default:
        return GlyphIcon("?", QColor(0x90, 0x90, 0x90));
    }
}

// Stores the indexes as a list of qulonglong, a type QVariant holds directly; PathOf turns it
// back.
QVariant PathData(const StyleNodePath& path) {
    QVariantList list;
    for (std::size_t i : path)
        list.append(static_cast<qulonglong>(i));
    return list;
}

StyleNodePath PathOf(const QTreeWidgetItem* item) {
    StyleNodePath path;
    for (const QVariant& v : item->data(0, kPathRole).toList())
        path.push_back(static_cast<std::size_t>(v.toULongLong()));
    return path;
}

} // namespace

TfmStyle::TfmStyle(QWidget* parent, const std::filesystem::path& biabFolder,
                   std::filesystem::path catalogueFile)
    : QDialog(parent), chooser_(biabFolder), catalogueFile_(std::move(catalogueFile)),
      hasFolder_(!biabFolder.empty()) {
    setObjectName("TfmStyle");
    setWindowTitle(Tr("Styles"));

    vtStyles_ = new QTreeWidget(this);
    vtStyles_->setObjectName("vtStyles");
    vtStyles_->setColumnCount(2);
    vtStyles_->setHeaderLabels({Tr("Name"), Tr("Description")});
    vtStyles_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtStyles_->setAllColumnsShowFocus(true);
    vtStyles_->setUniformRowHeights(true);
    vtStyles_->header()->setStretchLastSection(true);
    vtStyles_->setColumnWidth(0, 200);

    btnOK_ = new QPushButton(Tr("OK"), this);
    btnOK_->setObjectName("btnOK");
    btnOK_->setEnabled(false);
    btnOK_->setDefault(true);
    auto* btnCancel = new QPushButton(Tr("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    // Otherwise Cancel would become the default button when it has the focus, and Enter would
    // press it in place of OK.
    btnCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vtStyles_, 1);
    layout->addLayout(buttons);
    resize(500, 444);

    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(vtStyles_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { FocusChanged(item); });
    // A double click counts as OK only where OK is allowed, so on other rows it does not close the
    // dialog.
    connect(vtStyles_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnOK_->isEnabled())
            accept();
    });
}

void TfmStyle::showEvent(QShowEvent* event) {
    // Runs before the base handler, so the tree is filled when the window appears.
    BuildTree();
    QDialog::showEvent(event);
}

void TfmStyle::BuildTree() {
    if (built_)
        return;
    // Also keeps the caption right: the style count is appended to the title, so a second run
    // would add it twice.
    built_ = true;
    StyleTreeTexts texts;
    texts.Favorites = Tr("Favorites").toStdString();
    texts.NotReferenced = Tr("Not referenced Styles").toStdString();
    const StyleTree& tree = chooser_.BuildTree(RunStyleCatalogue(catalogueFile_), texts);
    {
        // Keeps FocusChanged from running on a half-built tree. The block ends with this scope,
        // because setCurrentItem below must reach FocusChanged to enable OK.
        const QSignalBlocker block(vtStyles_);
        vtStyles_->clear();
        StyleNodePath path;
        AddNodes(nullptr, tree.Roots, path);
    }
    // Without a Band-in-a-Box folder there is no tree, and no count in the caption.
    if (hasFolder_)
        setWindowTitle(windowTitle() + FromUtf8(StyleCountSuffix(tree.StyleCount)));
    // The first index picks a top-level item and each further one a child: {1, 4} is the fifth
    // child of the second root. This relies on AddNodes keeping the order of the nodes. An index
    // without an item gives null, and nothing is selected.
    if (const auto preselect = chooser_.Preselection()) {
        QTreeWidgetItem* item = vtStyles_->topLevelItem(static_cast<int>(preselect->front()));
        for (std::size_t level = 1; item && level < preselect->size(); ++level)
            item = item->child(static_cast<int>((*preselect)[level]));
        if (item) {
            vtStyles_->setCurrentItem(item);
            vtStyles_->scrollToItem(item);
        }
    }
}

// A null parent means top level. All levels share one path: each index is pushed before the node's
// children are added and popped after, so the first child of the third root stores {2, 0} and the
// caller gets its path back unchanged.
void TfmStyle::AddNodes(QTreeWidgetItem* parent, const std::vector<StyleNode>& nodes,
                        StyleNodePath& path) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const StyleNode& node = nodes[i];
        path.push_back(i);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtStyles_);
        item->setText(0, FromUtf8(node.StyleName));
        item->setText(1, FromUtf8(node.Description));
        item->setIcon(0, StyleIcon(StyleImageIndex(node)));
        item->setData(0, kPathRole, PathData(path));
        AddNodes(item, node.Children, path);
        path.pop_back();
    }
}

void TfmStyle::FocusChanged(QTreeWidgetItem* item) {
    // Without a current item the chooser is told that nothing is focused. OkEnabled is asked
    // afterwards, so that it reflects the new focus.
    chooser_.Focus(item ? std::optional<StyleNodePath>(PathOf(item)) : std::nullopt);
    btnOK_->setEnabled(chooser_.OkEnabled());
}

QString UnknownStyleWarning(const std::filesystem::path& catalogueFile,
                            const std::string& styleFile) {
    try {
        // Read afresh: the catalogue is small, and this run's copy may predate a new one.
        const TDividerList catalogue = LoadStyleCatalogue(catalogueFile);
        // An empty catalogue would make every style look unknown, so it gives no warning.
        if (catalogue.Count() == 0 || InStyleCatalogue(catalogue, styleFile))
            return {};
    } catch (const std::exception&) {
        return {};
    }
    return Tr("The style %1 is not in the style catalogue: check its name")
        .arg(FromUtf8(styleFile));
}

std::optional<StyleChoice> ChooseStyle(QWidget* parent, const std::filesystem::path& biabFolder,
                                       const std::filesystem::path& catalogueFile,
                                       const std::string& category, const std::string& typedName) {
    TfmStyle chooser(parent, biabFolder, catalogueFile);
    chooser.SetCategory(category);
    chooser.SetStyleName(typedName);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    // exec has only hidden the dialog; it lives until this function returns, so its getters can
    // still be read.
    return StyleChoice{chooser.GetStyleFile(), chooser.ChosenBeats(), chooser.GetCategory()};
}

} // namespace orvanel
