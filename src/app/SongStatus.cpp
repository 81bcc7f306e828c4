/*
 * Builds the status line for a finished song by comparing the keys asked for with those played.
 * When the two counts are equal the line ends after the totals; otherwise a reason and the missing
 * keys are added.
 */
#include "app/SongStatus.h"

#include "music/Pitch.h"
#include "windows/Texts.h"

#include <QStringList>
#include <algorithm>

namespace orvanel {
namespace {

QString KeyNamesOf(const std::vector<int>& tonics) {
    QStringList names;
    // The remainder lets a tonic in a higher octave name the same key. Tonics must not be
    // negative, or the lookup throws.
    for (int t : tonics)
        names << QString::fromLatin1(
            TonicNames.at(static_cast<std::size_t>(t % kPitchClasses)).data());
    return names.join(' ');
}

} // namespace

QString SongStatusText(const std::vector<int>& tonicsAsked, const GenerationResult& song,
                       int choruses) {
    const QString file = QString::fromStdString(song.File.filename().string());
    const int played = static_cast<int>(song.TonicsPlayed.size());
    const int asked = static_cast<int>(tonicsAsked.size());
    QString keys;
    // The singular needs one key both asked and played; one key out of five reads "1 of 5 keys".
    if (asked == 1 && played == 1)
        keys = Tr("key of %1").arg(KeyNamesOf(song.TonicsPlayed));
    else if (played == asked)
        keys = Tr("%1 keys (%2)").arg(played).arg(KeyNamesOf(song.TonicsPlayed));
    else
        keys = Tr("%1 of %2 keys (%3)").arg(played).arg(asked).arg(KeyNamesOf(song.TonicsPlayed));
    QString text = Tr("%1: %2, %3 bars, %4 notes, %5 choruses")
                       .arg(file, keys)
                       .arg(song.Bars)
                       .arg(song.Notes)
                       .arg(choruses);
    if (played == asked)
        return text;
    std::vector<int> leftOut;
    for (int t : tonicsAsked)
        if (std::find(song.TonicsPlayed.begin(), song.TonicsPlayed.end(), t) ==
            song.TonicsPlayed.end())
            leftOut.push_back(t);
    // Playing the last key asked means the circle reached its end, so the gaps are keys passed
    // over: asked 0, 5, 10 and played 0, 10 blames the range, while played 0, 5 blames the bar
    // limit. A full file goes before both. The empty tests must come first, as back() on an empty
    // list is undefined.
    const bool lastPlayed = !song.TonicsPlayed.empty() && !tonicsAsked.empty() &&
                            song.TonicsPlayed.back() == tonicsAsked.back();
    const QString why = song.FileFull ? Tr("the song file holds no more")
                        : lastPlayed  ? Tr("no note of the schema fits the instrument's range")
                                      : Tr("a circle stops before %1 bars").arg(kCircleBarLimit);
    return text + QString::fromUtf8(" \u2014 ") + why + ", " +
           Tr("left out: %1").arg(KeyNamesOf(leftOut));
}

} // namespace orvanel
