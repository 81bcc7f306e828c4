#pragma once
// The File menu's exports: the sheet music (MusicXML) and the MIDI file of the current
// choices, for the single key or the circle as the two "Go !" buttons play them.

#include "choice/GoChoice.h"

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace orvanel {

class TdmDB;
class UserPrompts;

inline constexpr const char* kExportFolderSetting = "KeyExportFolder";

class ExportMenu : public QObject {
    Q_OBJECT
public:
    enum class Kind { SheetMusic, Midi };
    // The choices of one export; circle: the circle's tonics instead of the single tonic.
    using ParamsSource = std::function<GoChoice(bool circle)>;
    // The save-file dialog: caption, proposed file, filter; empty when cancelled.
    using AskFile = std::function<QString(QWidget* parent, const QString& caption,
                                          const QString& proposed, const QString& filter)>;

    ExportMenu(QWidget* window, TdmDB& db, UserPrompts& prompts, ParamsSource params);

    // Adds "Export sheet music..." and "Export MIDI..." to the menu, each with the single key
    // and the circle.
    void AddTo(QMenu* menu);
    void SetEnabled(bool enabled);
    void SetAskFile(AskFile ask) { askFile_ = std::move(ask); }

    // What the menu items do: asks for the file, writes it, reports a failure.
    void Export(Kind kind, bool circle);

private:
    QMenu* KindMenu(Kind kind);

    QWidget* window_;
    TdmDB& db_;
    UserPrompts& prompts_;
    ParamsSource params_;
    AskFile askFile_;
    std::vector<QMenu*> menus_;
};

} // namespace orvanel
