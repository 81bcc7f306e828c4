#pragma once
// The commands of orvanel-cli. Each takes the words after its name, prints its result on
// stdout, throws cli::UsageError for wrong words and any other exception for a failure.

#include <string>
#include <vector>

namespace orvanel::cli {

using Args = std::vector<std::string>;

int RunLibrary(const Args& args);    // library: print the library's contents
int RunGenerate(const Args& args);   // generate: write a practice song
int RunExport(const Args& args);     // export: sheet music and MIDI of a practice song
int RunRender(const Args& args);     // render: the exercise as a WAV or FLAC file
int RunAssess(const Args& args);     // assess --take FILE: a recorded take, note by note
int RunReadSong(const Args& args);   // read-song FILE
int RunWriteStyle(const Args& args); // write-style FILE --accents ... --beats N --timebase N
int RunStyleBeats(const Args& args); // style-beats FILE
int RunScanStyles(const Args& args); // scan-styles --biab-folder DIR --catalogue FILE
int RunStyles(const Args& args);     // styles --biab-folder DIR [--catalogue FILE]
int RunBiab(const Args& args);       // biab locate|load FILE|play|stop|tempo [up|down]
int RunPractice(const Args& args);   // practice: the practice log of an exercise
int RunCompletion(const Args& args); // completion bash

} // namespace orvanel::cli
