// The music: a small step sequencer over the synth kit. A song is a chord progression (one
// chord per bar, cycled), a bass figure, drum patterns, a written melody and an arpeggio for
// the bars without melody. Every note ends inside the song, so the loop point is silent on
// both sides and the song repeats without a seam.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/audio/ClipRecipes.h"
#include "platform/audio/Synth.h"

namespace audio::recipes {
namespace {

using namespace synth;

constexpr int kStepsPerBar = 16;

struct Chord {
    int pitchClass;  // 0 = C
    bool minor;
};

struct Song {
    float bpm = 120.0f;
    int bars = 16;
    std::vector<Chord> chords;
    // 16 characters per pattern. Bass: R root, F fifth, O octave, '-' holds, '.' rests.
    const char* bass = "";
    // Drums: x hit, g ghost (soft hit), '.' nothing.
    const char* kick = "";
    const char* snare = "";
    const char* hat = "";
    const char* openHat = "";
    const char* fill = "";  // snare line of fill bars
    // One character per bar: f full kit, F full kit ending in the fill, h hats only, '-' none.
    const char* drumMap = "";
    // Arpeggio over chord tones 0..3 (3 is the root an octave up), played in bars without melody.
    const char* arp = "";
    // Per bar, 16 tokens: a note such as C5 or F#4, '-' holds, '.' rests. Empty: no melody.
    std::vector<const char*> melody;
    int melodyTranspose = 0;
    Instrument lead;
    Instrument pad;
    Instrument bassVoice;
    Instrument arpVoice;
    float leadLevel = 0.22f;
    float padLevel = 0.1f;
    float bassLevel = 0.35f;
    float arpLevel = 0.1f;
    float kickLevel = 0.9f;
    float snareLevel = 0.45f;
    float hatLevel = 0.12f;
};

int ParseNote(const std::string& token) {
    static constexpr std::array<int, 7> kClass{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const int letter = std::toupper(static_cast<unsigned char>(token[0])) - 'A';
    int pitch = kClass[static_cast<std::size_t>(std::clamp(letter, 0, 6))];
    std::size_t pos = 1;
    if (pos < token.size() && token[pos] == '#') ++pitch, ++pos;
    if (pos < token.size() && token[pos] == 'b') --pitch, ++pos;
    const int octave = pos < token.size() ? std::stoi(token.substr(pos)) : 4;
    return 12 * (octave + 1) + pitch;
}

struct Note {
    int step;    // from the start of the song
    int length;  // in steps
    int midi;
};

std::vector<Note> ParseMelody(const Song& song) {
    std::vector<Note> notes;
    bool holding = false;
    for (std::size_t bar = 0; bar < song.melody.size(); ++bar) {
        std::istringstream tokens(song.melody[bar]);
        std::string token;
        int step = static_cast<int>(bar) * kStepsPerBar;
        while (tokens >> token) {
            if (token == "-") {
                if (holding) ++notes.back().length;
            } else if (token == ".") {
                holding = false;
            } else {
                notes.push_back({step, 1, ParseNote(token) + song.melodyTranspose});
                holding = true;
            }
            ++step;
        }
        if (song.melody[bar][0] == '\0') holding = false;
    }
    return notes;
}

bool HasMelody(const Song& song, int bar) {
    return bar < static_cast<int>(song.melody.size()) && song.melody[static_cast<std::size_t>(bar)][0] != '\0';
}

// Chord tones: root, third, fifth, and the root an octave up, placed from `low` upwards.
std::array<int, 4> ChordTones(const Chord& chord, int low) {
    const int root = low + ((chord.pitchClass - low) % 12 + 12) % 12;
    return {root, root + (chord.minor ? 3 : 4), root + 7, root + 12};
}

void AddDrumLine(std::vector<float>& out, const char* line, int stepFrames, int barFrames, float level, int kind,
                 std::uint32_t seed) {
    for (int s = 0; s < kStepsPerBar && line[s] != '\0'; ++s) {
        if (line[s] == '.') continue;
        const float amp = line[s] == 'g' ? level * 0.35f : level;
        const int start = s * stepFrames;
        const int room = barFrames - start;
        const auto hitSeed = seed + static_cast<std::uint32_t>(s) * 7919u;
        switch (kind) {
            case 0: AddKick(out, start, room, amp); break;
            case 1: AddSnare(out, start, room, amp, hitSeed); break;
            case 2: AddHat(out, start, room, amp, 0.018f, hitSeed); break;
            default: AddHat(out, start, room, amp, 0.11f, hitSeed); break;
        }
    }
}

// The bar makers add into a silent bar of barFrames samples that the caller provides.
void DrumBar(const Song& song, char kind, int stepFrames, int barFrames, std::vector<float>& bar) {
    if (kind == '-') return;
    AddDrumLine(bar, song.hat, stepFrames, barFrames, song.hatLevel, 2, 101);
    AddDrumLine(bar, song.openHat, stepFrames, barFrames, song.hatLevel, 3, 203);
    if (kind == 'h') return;
    AddDrumLine(bar, song.kick, stepFrames, barFrames, song.kickLevel, 0, 0);
    AddDrumLine(bar, kind == 'F' && song.fill[0] != '\0' ? song.fill : song.snare, stepFrames, barFrames,
                song.snareLevel, 1, 307);
}

void HarmonyBar(const Song& song, const Chord& chord, int stepFrames, int barFrames, std::vector<float>& bar) {
    for (int tone : {0, 1, 2}) {
        const int midi = ChordTones(chord, 55)[static_cast<std::size_t>(tone)];
        AddNote(bar, 0, barFrames, MidiToHz(static_cast<float>(midi)), song.padLevel, song.pad);
    }
    const auto low = ChordTones(chord, 36);
    const char* line = song.bass;
    for (int s = 0; s < kStepsPerBar && line[s] != '\0'; ++s) {
        int midi = 0;
        switch (line[s]) {
            case 'R': midi = low[0]; break;
            case 'F': midi = low[2]; break;
            case 'O': midi = low[3]; break;
            default: continue;
        }
        int length = 1;
        while (s + length < kStepsPerBar && line[s + length] == '-') ++length;
        AddNote(bar, s * stepFrames, length * stepFrames, MidiToHz(static_cast<float>(midi)), song.bassLevel,
                song.bassVoice);
    }
}

void AddArpBar(std::vector<float>& out, const Song& song, const Chord& chord, int barStart, int stepFrames) {
    const auto tones = ChordTones(chord, 57);
    for (int s = 0; s < kStepsPerBar && song.arp[s] != '\0'; ++s) {
        const char c = song.arp[s];
        if (c < '0' || c > '3') continue;
        const int midi = tones[static_cast<std::size_t>(c - '0')];
        AddNote(out, barStart + s * stepFrames, stepFrames, MidiToHz(static_cast<float>(midi)), song.arpLevel,
                song.arpVoice);
    }
}

char DrumKind(const Song& song, int bar) {
    return song.drumMap[0] == '\0' ? 'f' : song.drumMap[static_cast<std::size_t>(bar) % std::strlen(song.drumMap)];
}

// Runs `work` on a worker thread when one can be had, otherwise when the result is asked for.
template <typename Work>
auto Start(Work work) {
    try {
        return std::async(std::launch::async, std::move(work));
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

int StepFrames(const Song& song) { return Frames(60.0f / song.bpm / 4.0f); }

// The length of the rendered song, known without rendering it.
std::size_t SongFrames(const Song& song) {
    return static_cast<std::size_t>(StepFrames(song) * kStepsPerBar) * static_cast<std::size_t>(song.bars);
}

std::vector<float> Render(const Song& song) {
    const int stepFrames = StepFrames(song);
    const int barFrames = stepFrames * kStepsPerBar;
    const std::size_t total = SongFrames(song);

    // The layers are independent, so they are made side by side. Bars repeat: each distinct
    // accompaniment bar is synthesized once and copied wherever it falls. Every buffer is made
    // here, on the calling thread: what a worker thread allocates stays with that thread's heap
    // after it is freed, where nothing gives it back.
    const auto silentBar = [barFrames] { return std::vector<float>(static_cast<std::size_t>(barFrames), 0.0f); };
    std::vector<std::vector<float>> harmonyBars(song.chords.size());
    std::map<char, std::vector<float>> drumBars;
    for (auto& bar : harmonyBars) bar = silentBar();
    for (int bar = 0; bar < song.bars; ++bar)
        if (const char kind = DrumKind(song, bar); !drumBars.contains(kind)) drumBars.emplace(kind, silentBar());
    std::vector<std::future<void>> harmony;
    for (std::size_t c = 0; c < song.chords.size(); ++c)
        harmony.push_back(Start([&song, &harmonyBars, c, stepFrames, barFrames] {
            HarmonyBar(song, song.chords[c], stepFrames, barFrames, harmonyBars[c]);
        }));
    auto drums = Start([&song, &drumBars, stepFrames, barFrames] {
        for (auto& [kind, bar] : drumBars) DrumBar(song, kind, stepFrames, barFrames, bar);
    });
    // The melody is one voice: its notes never overlap, so runs of them can be written into
    // the same buffer from several threads at once. The song is then mixed into that same
    // buffer, bar by bar, so a whole song is held in float only once.
    const std::vector<Note> notes = ParseMelody(song);
    std::vector<float> lead(total, 0.0f);
    constexpr std::size_t kMelodyParts = 4;
    std::vector<std::future<void>> melody;
    for (std::size_t part = 0; part < kMelodyParts; ++part) {
        const std::size_t first = notes.size() * part / kMelodyParts;
        const std::size_t last = notes.size() * (part + 1) / kMelodyParts;
        melody.push_back(Start([&notes, &lead, &song, stepFrames, first, last] {
            for (std::size_t n = first; n < last; ++n)
                AddNote(lead, notes[n].step * stepFrames, notes[n].length * stepFrames,
                        MidiToHz(static_cast<float>(notes[n].midi)), song.leadLevel, song.lead);
        }));
    }

    for (auto& h : harmony) h.get();
    drums.get();
    for (auto& part : melody) part.get();
    // Arpeggio notes never cross a bar line, so each bar's arpeggio is made on its own.
    std::vector<float> arp(static_cast<std::size_t>(barFrames));
    std::vector<float>& out = lead;
    for (int bar = 0; bar < song.bars; ++bar) {
        const Chord& chord = song.chords[static_cast<std::size_t>(bar) % song.chords.size()];
        std::fill(arp.begin(), arp.end(), 0.0f);
        if (!HasMelody(song, bar) && song.arp[0] != '\0') AddArpBar(arp, song, chord, 0, stepFrames);
        const auto& h = harmonyBars[static_cast<std::size_t>(bar) % harmonyBars.size()];
        const auto& d = drumBars.at(DrumKind(song, bar));
        const std::size_t offset = static_cast<std::size_t>(bar) * static_cast<std::size_t>(barFrames);
        for (std::size_t i = 0; i < static_cast<std::size_t>(barFrames); ++i)
            out[offset + i] = arp[i] + (h[i] + d[i] + out[offset + i]);
    }
    Normalize(out, 0.8f);
    Declick(out);
    return lead;
}

Instrument SoftPad() {
    Instrument pad;
    pad.wave = Wave::Triangle;
    pad.wave2 = Wave::Saw;
    pad.mix2 = 0.35f;
    pad.detuneCents = 8.0f;
    pad.cutoff = 1400.0f;
    pad.attack = 0.25f;
    pad.decay = 1.0f;
    pad.sustain = 0.8f;
    pad.release = 0.4f;
    return pad;
}

Instrument SawPad() {
    Instrument pad;
    pad.wave = Wave::Saw;
    pad.wave2 = Wave::Saw;
    pad.mix2 = 1.0f;
    pad.detuneCents = 12.0f;
    pad.cutoff = 1100.0f;
    pad.attack = 0.05f;
    pad.decay = 0.6f;
    pad.sustain = 0.7f;
    pad.release = 0.2f;
    return pad;
}

Instrument PluckBass() {
    Instrument bass;
    bass.wave = Wave::Saw;
    bass.wave2 = Wave::Square;
    bass.mix2 = 0.5f;
    bass.octave2 = -1.0f;
    bass.cutoff = 400.0f;
    bass.cutoffBoost = 1200.0f;
    bass.attack = 0.004f;
    bass.decay = 0.12f;
    bass.sustain = 0.5f;
    bass.release = 0.04f;
    return bass;
}

Instrument PulseLead() {
    Instrument lead;
    lead.wave = Wave::Pulse25;
    lead.wave2 = Wave::Saw;
    lead.mix2 = 0.5f;
    lead.detuneCents = 7.0f;
    lead.cutoff = 2500.0f;
    lead.cutoffBoost = 3000.0f;
    lead.attack = 0.01f;
    lead.decay = 0.15f;
    lead.sustain = 0.6f;
    lead.release = 0.08f;
    lead.vibratoHz = 5.5f;
    lead.vibratoCents = 12.0f;
    return lead;
}

Instrument PluckArp() {
    Instrument arp;
    arp.wave = Wave::Saw;
    arp.cutoff = 1500.0f;
    arp.cutoffBoost = 4000.0f;
    arp.attack = 0.002f;
    arp.decay = 0.06f;
    arp.sustain = 0.15f;
    arp.release = 0.03f;
    return arp;
}

Song MenuSong() {
    Song song;
    song.bpm = 96.0f;
    song.bars = 12;
    song.chords = {{0, false}, {7, false}, {9, true}, {5, false}};  // C G Am F
    song.bass = "R-------F---O-F-";
    song.kick = "x.......x.......";
    song.snare = "....g.......g...";
    song.hat = "x.g.x.g.x.g.x.g.";
    song.fill = "....g.......g.gg";
    song.drumMap = "hhhFfffFfffF";
    song.melody = {
        "E5 - - - D5 - C5 - D5 - E5 - G5 - - -",  "D5 - - - B4 - - - D5 - G5 - - - . .",
        "C5 - - - E5 - A5 - G5 - E5 - C5 - - -",  "A4 - - - C5 - F5 - E5 - - - D5 - - -",
        "E5 - - - D5 - C5 - D5 - E5 - G5 - - -",  "B5 - - - A5 - G5 - D5 - - - . . . .",
        "C6 - - - B5 - A5 - E5 - - - A5 - B5 -",  "C6 - - - A5 - F5 - G5 - - - - - . .",
        "G5 - E5 - G5 - E5 - C6 - - - G5 - - -",  "G5 - D5 - G5 - D5 - B5 - - - A5 - G5 -",
        "A5 - E5 - A5 - C6 - B5 - A5 - E5 - - -", "F5 - - - A5 - - - G5 - - - - - . .",
    };
    song.lead.wave = Wave::Sine;
    song.lead.wave2 = Wave::Sine;
    song.lead.mix2 = 0.35f;
    song.lead.octave2 = 1.0f;
    song.lead.cutoff = 6000.0f;
    song.lead.attack = 0.005f;
    song.lead.decay = 0.35f;
    song.lead.sustain = 0.25f;
    song.lead.release = 0.12f;
    song.pad = SoftPad();
    song.bassVoice.wave = Wave::Triangle;
    song.bassVoice.wave2 = Wave::Sine;
    song.bassVoice.mix2 = 0.5f;
    song.bassVoice.octave2 = -1.0f;
    song.bassVoice.cutoff = 800.0f;
    song.bassVoice.attack = 0.01f;
    song.bassVoice.decay = 0.3f;
    song.bassVoice.sustain = 0.6f;
    song.bassVoice.release = 0.08f;
    song.leadLevel = 0.3f;
    song.padLevel = 0.12f;
    song.bassLevel = 0.4f;
    song.kickLevel = 0.6f;
    song.snareLevel = 0.3f;
    song.hatLevel = 0.07f;
    return song;
}

Song DriveSong1() {
    Song song;
    song.bpm = 124.0f;
    song.bars = 16;
    song.chords = {{9, true}, {5, false}, {0, false}, {7, false}};  // Am F C G
    song.bass = "R.R.O.R.R.R.O.F.";
    song.kick = "x...x...x...x...";
    song.snare = "....x.......x...";
    song.hat = "xgxgxgxgxgxgxgxg";
    song.openHat = "..x...x...x...x.";
    song.fill = "....x.......xgxx";
    song.drumMap = "fffFfffFfffFfffF";
    song.arp = "0123212101232121";
    song.melody = {
        "", "", "", "", "", "", "", "",
        "A5 - - - C6 - - - E6 - - - D6 - C6 -",  "A5 - - - - - - - F5 - A5 - C6 - - -",
        "G5 - - - C6 - - - E6 - - - G6 - E6 -",  "D6 - - - - - - - B5 - - - G5 - - -",
        "A5 - - - C6 - - - E6 - - - D6 - C6 -",  "F6 - - - E6 - - - C6 - - - A5 - - -",
        "G5 - - - E6 - D6 - C6 - - - D6 - E6 -", "D6 - - - B5 - - - G5 - - - . . . .",
    };
    song.melodyTranspose = -12;
    song.lead = PulseLead();
    song.pad = SawPad();
    song.bassVoice = PluckBass();
    song.arpVoice = PluckArp();
    return song;
}

Song DriveSong2() {
    Song song;
    song.bpm = 132.0f;
    song.bars = 16;
    song.chords = {{4, true}, {0, false}, {7, false}, {2, false}};  // Em C G D
    song.bass = "R..R..O.R.F..R.O";
    song.kick = "x.....x.x.....x.";
    song.snare = "....x.......x..g";
    song.hat = "x.x.x.x.x.x.x.x.";
    song.openHat = "...x.......x....";
    song.fill = "....x.......xxgx";
    song.drumMap = "fffFfffFhhhFfffF";
    song.arp = "0.1.2.3.2.1.2.1.";
    song.melody = {
        "", "", "", "", "", "", "", "",
        "B5 - - - - - G5 - A5 - B5 - D6 - B5 -",  "C6 - - - - - B5 - A5 - G5 - E5 - - -",
        "D5 - G5 - B5 - D6 - - - B5 - D6 - G6 -", "F#6 - - - - - E6 - D6 - - - A5 - - -",
        "B5 - - - - - G5 - A5 - B5 - D6 - E6 -",  "G6 - - - - - E6 - C6 - - - B5 - C6 -",
        "B5 - - - G5 - - - D6 - - - B5 - A5 -",   "A5 - - - F#5 - - - D5 - - - . . . .",
    };
    song.melodyTranspose = -12;
    song.lead = PulseLead();
    song.lead.wave = Wave::Square;
    song.pad = SawPad();
    song.bassVoice = PluckBass();
    song.arpVoice = PluckArp();
    song.arpLevel = 0.14f;
    return song;
}

Song DriveSong3() {
    Song song;
    song.bpm = 116.0f;
    song.bars = 16;
    song.chords = {{2, false}, {11, true}, {7, false}, {9, false}};  // D Bm G A
    song.bass = "R..R..F.R..O..F.";
    song.kick = "x.....x.x.......";
    song.snare = "....x.......x...";
    song.hat = "x.xgx.xgx.xgx.xg";
    song.openHat = "..............x.";
    song.fill = "....x.......x.xx";
    song.drumMap = "fffFfffFhhhhfffF";
    song.arp = "0.2.1.3.0.2.1.3.";
    const char* a[] = {
        "F#5 - - - A5 - - - D6 - - - A5 - F#5 -", "D5 - - - F#5 - - - B5 - - - A5 - F#5 -",
        "G5 - - - B5 - D6 - - - B5 - G5 - - -",   "A5 - - - C#6 - E6 - - - C#6 - A5 - - -",
        "F#5 - - - A5 - - - D6 - - - E6 - F#6 -", "F#6 - - - E6 - D6 - - - B5 - - - . .",
        "G5 - B5 - D6 - G6 - F#6 - E6 - D6 - B5 -", "C#6 - - - - - - - E6 - - - - - . .",
    };
    song.melody = {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], "", "", "", "", a[4], a[5], a[6], a[7]};
    song.melodyTranspose = -12;
    song.lead = PulseLead();
    song.lead.wave2 = Wave::Triangle;
    song.lead.octave2 = 1.0f;
    song.lead.mix2 = 0.3f;
    song.pad = SoftPad();
    song.bassVoice = PluckBass();
    song.arpVoice = PluckArp();
    song.arpLevel = 0.14f;
    return song;
}

}  // namespace

std::vector<float> MenuTheme() { return Render(MenuSong()); }
std::vector<float> DriveTrack1() { return Render(DriveSong1()); }
std::vector<float> DriveTrack2() { return Render(DriveSong2()); }
std::vector<float> DriveTrack3() { return Render(DriveSong3()); }

std::size_t MenuThemeFrames() { return SongFrames(MenuSong()); }
std::size_t DriveTrack1Frames() { return SongFrames(DriveSong1()); }
std::size_t DriveTrack2Frames() { return SongFrames(DriveSong2()); }
std::size_t DriveTrack3Frames() { return SongFrames(DriveSong3()); }

}  // namespace audio::recipes
