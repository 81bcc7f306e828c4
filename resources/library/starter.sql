-- Orvanel starter library: what a new installation offers from the first start.
-- orvanel-mklib runs this file in one transaction on a new, empty library and then draws
-- the picture (Graphic) of every rhythm pattern. IDs are given explicitly so that the
-- modes, presets and settings below can name them.
--
-- Step lists: semitones between consecutive degrees, the last one back to the octave;
-- each adds up to 12. A mode's list is its category's list rotated to start on the
-- mode's Degree (counted from 0). A 12-note category has one mode, of Degree -1.

-- Scale categories
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (1, 'Major', 7, X'02020102020201'); -- 2 2 1 2 2 2 1
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (2, 'Melodic minor', 7, X'02010202020201'); -- 2 1 2 2 2 2 1
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (3, 'Harmonic minor', 7, X'02010202010301'); -- 2 1 2 2 1 3 1
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (4, 'Harmonic major', 7, X'02020102010301'); -- 2 2 1 2 1 3 1
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (5, 'Major pentatonic', 5, X'0202030203'); -- 2 2 3 2 3
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (6, 'Minor pentatonic', 5, X'0302020302'); -- 3 2 2 3 2
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (7, 'Blues', 6, X'030201010302'); -- 3 2 1 1 3 2
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (8, 'Whole tone', 6, X'020202020202'); -- 2 2 2 2 2 2
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (9, 'Diminished', 8, X'0102010201020102'); -- 1 2 1 2 1 2 1 2
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (10, 'Bebop dominant', 8, X'0202010202010101'); -- 2 2 1 2 2 1 1 1
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (11, 'Bebop major', 8, X'0202010201010201'); -- 2 2 1 2 1 1 2 1
INSERT INTO tblModeCategs (ID, Name, NumNotes, Data) VALUES (12, 'Chromatic', 12, X'010101010101010101010101'); -- 1 1 1 1 1 1 1 1 1 1 1 1

-- Modes
-- Major
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (1, 1, 0, 'Ionian (major)', X'02020102020201');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (2, 1, 1, 'Dorian', X'02010202020102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (3, 1, 2, 'Phrygian', X'01020202010202');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (4, 1, 3, 'Lydian', X'02020201020201');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (5, 1, 4, 'Mixolydian', X'02020102020102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (6, 1, 5, 'Aeolian (natural minor)', X'02010202010202');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (7, 1, 6, 'Locrian', X'01020201020202');
-- Melodic minor
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (8, 2, 0, 'Melodic minor (jazz minor)', X'02010202020201');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (9, 2, 1, 'Dorian b2 (Phrygian #6)', X'01020202020102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (10, 2, 2, 'Lydian augmented', X'02020202010201');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (11, 2, 3, 'Lydian dominant', X'02020201020102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (12, 2, 4, 'Mixolydian b6', X'02020102010202');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (13, 2, 5, 'Locrian #2 (half-diminished)', X'02010201020202');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (14, 2, 6, 'Altered (super Locrian)', X'01020102020202');
-- Harmonic minor
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (15, 3, 0, 'Harmonic minor', X'02010202010301');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (16, 3, 1, 'Locrian #6', X'01020201030102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (17, 3, 2, 'Ionian #5', X'02020103010201');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (18, 3, 3, 'Dorian #4', X'02010301020102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (19, 3, 4, 'Phrygian dominant', X'01030102010202');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (20, 3, 5, 'Lydian #2', X'03010201020201');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (21, 3, 6, 'Super Locrian bb7 (ultralocrian)', X'01020102020103');
-- Harmonic major
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (22, 4, 0, 'Harmonic major', X'02020102010301');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (23, 4, 1, 'Dorian b5', X'02010201030102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (24, 4, 2, 'Phrygian b4', X'01020103010202');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (25, 4, 3, 'Lydian b3', X'02010301020201');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (26, 4, 4, 'Mixolydian b2', X'01030102020102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (27, 4, 5, 'Lydian augmented #2', X'03010202010201');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (28, 4, 6, 'Locrian bb7', X'01020201020103');
-- Major pentatonic
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (29, 5, 0, 'Major pentatonic', X'0202030203');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (30, 5, 1, 'Suspended pentatonic (Egyptian)', X'0203020302');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (31, 5, 2, 'Blues minor pentatonic (Man Gong)', X'0302030202');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (32, 5, 3, 'Blues major pentatonic (Ritsusen)', X'0203020203');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (33, 5, 4, 'Minor pentatonic', X'0302020302');
-- Minor pentatonic
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (34, 6, 0, 'Minor pentatonic', X'0302020302');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (35, 6, 1, 'Major pentatonic', X'0202030203');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (36, 6, 2, 'Suspended pentatonic (Egyptian)', X'0203020302');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (37, 6, 3, 'Blues minor pentatonic (Man Gong)', X'0302030202');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (38, 6, 4, 'Blues major pentatonic (Ritsusen)', X'0203020203');
-- Blues
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (39, 7, 0, 'Minor blues', X'030201010302');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (40, 7, 1, 'Major blues', X'020101030203');
-- Whole tone
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (41, 8, 0, 'Whole tone', X'020202020202');
-- Diminished
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (42, 9, 0, 'Diminished half-whole (dominant)', X'0102010201020102');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (43, 9, 1, 'Diminished whole-half', X'0201020102010201');
-- Bebop dominant
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (44, 10, 0, 'Bebop dominant', X'0202010202010101');
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (45, 10, 4, 'Bebop dorian', X'0201010102020102');
-- Bebop major
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (46, 11, 0, 'Bebop major', X'0202010201010201');
-- Chromatic
INSERT INTO tblModes (ID, Category, Degree, Name, Data) VALUES (47, 12, -1, 'Chromatic', X'010101010101010101010101');

-- Schemas: figures count scale notes (+2 = a third up); one group per scale note.
-- The downward figure mirrors the upward one, so both halves of the exercise match.
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (1, 'Scale', 1, 1, X'', X'');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (2, 'Thirds', 1, 1, X'02', X'FE');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (3, 'Fourths', 1, 1, X'03', X'FD');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (4, 'Triads (1-3-5)', 1, 1, X'0202', X'FEFE');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (5, 'Sevenths (1-3-5-7)', 1, 1, X'020202', X'FEFEFE');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (6, 'Groups of three (1-2-3)', 1, 1, X'0101', X'FFFF');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (7, 'Groups of four (1-2-3-4)', 1, 1, X'010101', X'FFFFFF');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (8, '1-2-3-5', 1, 1, X'010102', X'FFFFFE');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (9, 'Thirds, inverted (3-1)', 1, 1, X'FE', X'02');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (10, 'Triads, inverted (5-3-1)', 1, 1, X'FEFE', X'0202');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (11, 'Groups of three, inverted (3-2-1)', 1, 1, X'FFFF', X'0101');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (12, 'Groups of four, inverted (4-3-2-1)', 1, 1, X'FFFFFF', X'010101');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (13, '5-3-2-1', 1, 1, X'FEFFFF', X'020101');
INSERT INTO tblSchemas (ID, Name, StepUp, StepDown, SemiTonesUp, SemiTonesDown) VALUES (14, 'Broken thirds (1-3-2-4)', 1, 1, X'02FF02', X'FE01FE');

-- Rhythm patterns: one note value per byte (0 whole, 1 half, 2 quarter, 3 eighth,
-- 4 sixteenth, 5 triplet eighth, 8 dotted quarter, 9 dotted eighth, 14/15 staccato
-- quarter/eighth, 21 slurred eighth, 26 quarter rest, 27 eighth rest).
INSERT INTO tblRhythms (ID, Data) VALUES (1, X'03'); -- Eighths
INSERT INTO tblRhythms (ID, Data) VALUES (2, X'02'); -- Quarters
INSERT INTO tblRhythms (ID, Data) VALUES (3, X'050505'); -- Triplets
INSERT INTO tblRhythms (ID, Data) VALUES (4, X'04040404'); -- Sixteenths
INSERT INTO tblRhythms (ID, Data) VALUES (5, X'0904'); -- Dotted eighth and sixteenth
INSERT INTO tblRhythms (ID, Data) VALUES (6, X'0803'); -- Dotted quarter and eighth
INSERT INTO tblRhythms (ID, Data) VALUES (7, X'0202021A'); -- Three quarters and a quarter rest
INSERT INTO tblRhythms (ID, Data) VALUES (8, X'0E'); -- Staccato quarters
INSERT INTO tblRhythms (ID, Data) VALUES (9, X'0F'); -- Staccato eighths
INSERT INTO tblRhythms (ID, Data) VALUES (10, X'15'); -- Slurred eighths
INSERT INTO tblRhythms (ID, Data) VALUES (11, X'150F'); -- Slurred and staccato eighths in pairs
INSERT INTO tblRhythms (ID, Data) VALUES (12, X'020303'); -- Quarter and two eighths
INSERT INTO tblRhythms (ID, Data) VALUES (13, X'030404'); -- Eighth and two sixteenths
INSERT INTO tblRhythms (ID, Data) VALUES (14, X'1B030303'); -- Eighth rest and three eighths
INSERT INTO tblRhythms (ID, Data) VALUES (15, X'01'); -- Half notes
INSERT INTO tblRhythms (ID, Data) VALUES (16, X'00'); -- Whole notes

-- Instruments. Transpose is the instrument's tone (C 0, Eb 3, F 5, Bb 10): the song is
-- written in sounding pitch, tonic + Transpose, so the player reads the chosen tonic once
-- Band-in-a-Box's notation is transposed as BiabTranspose says. MinRange and MaxRange
-- are therefore sounding MIDI notes (60 = middle C): a comfortable practice range.
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (1, 'Piano', 0, 48, 84, 'No transpose');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (2, 'Guitar', 0, 40, 81, 'Notation transpose +12');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (3, 'Bass guitar', 0, 28, 60, 'Notation transpose +12');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (4, 'Flute', 0, 60, 93, 'No transpose');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (5, 'Violin', 0, 55, 91, 'No transpose');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (6, 'Cello', 0, 36, 72, 'No transpose');
-- Voices: comfortable ranges; a tenor reads treble clef an octave above where he sings.
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (7, 'Soprano voice', 0, 60, 79, 'No transpose');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (8, 'Alto voice', 0, 55, 74, 'No transpose');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (9, 'Tenor voice', 0, 48, 67, 'Notation transpose +12');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (10, 'Baritone voice', 0, 45, 65, 'No transpose');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (11, 'Trombone', 0, 40, 72, 'No transpose');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (12, 'Trumpet in Bb', 10, 52, 82, 'Notation transpose +2');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (13, 'Clarinet in Bb', 10, 50, 89, 'Notation transpose +2');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (14, 'Soprano sax in Bb', 10, 56, 87, 'Notation transpose +2');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (15, 'Tenor sax in Bb', 10, 44, 75, 'Notation transpose +14');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (16, 'Alto sax in Eb', 3, 49, 80, 'Notation transpose +9');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (17, 'Baritone sax in Eb', 3, 37, 68, 'Notation transpose +21');
INSERT INTO tblInstruments (ID, Name, Transpose, MinRange, MaxRange, BiabTranspose) VALUES (18, 'French horn in F', 5, 47, 77, 'Notation transpose +7');

-- Presets: a few ready-made exercises.
INSERT INTO tblPresets (ID, Scale, Mode, Schema, Rhythm, Caption) VALUES (1, 1, 1, 2, 1, 'Major scale in thirds');
INSERT INTO tblPresets (ID, Scale, Mode, Schema, Rhythm, Caption) VALUES (2, 1, 2, 4, 5, 'Dorian triads, dotted rhythm');
INSERT INTO tblPresets (ID, Scale, Mode, Schema, Rhythm, Caption) VALUES (3, 1, 5, 5, 1, 'Mixolydian sevenths');
INSERT INTO tblPresets (ID, Scale, Mode, Schema, Rhythm, Caption) VALUES (4, 2, 14, 1, 3, 'Altered scale in triplets');
INSERT INTO tblPresets (ID, Scale, Mode, Schema, Rhythm, Caption) VALUES (5, 5, 29, 1, 1, 'Major pentatonic');
INSERT INTO tblPresets (ID, Scale, Mode, Schema, Rhythm, Caption) VALUES (6, 7, 39, 6, 6, 'Minor blues in groups of three');
INSERT INTO tblPresetsOrder ("Order") VALUES (1);
INSERT INTO tblPresetsOrder ("Order") VALUES (2);
INSERT INTO tblPresetsOrder ("Order") VALUES (3);
INSERT INTO tblPresetsOrder ("Order") VALUES (4);
INSERT INTO tblPresetsOrder ("Order") VALUES (5);
INSERT INTO tblPresetsOrder ("Order") VALUES (6);

-- Settings for the first start: C major (Ionian), plain scale, eighths, piano,
-- the built-in 4/4 metronome.
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyScale', '1');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyMode', '1');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeySchema', '1');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyPattern', '1');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyInstru', '1');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyTonic', '0');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyChorus', '3');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyTempo', '100');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyUseMetro', '1');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeySignature', '4');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyAddChord', '0');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeyAutoLoad', '1');
INSERT INTO tblConfig (Name, DataValue) VALUES ('KeySilence', '1');
