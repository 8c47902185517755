// Bad input through the game binary, end to end: every case either runs or stops with one clear
// line on stderr, and never crashes (the binary is built with ASan and UBSan, whose reports
// would show up on stderr and fail the case).
//
// Each case copies the player fixture project to a scratch folder, makes one edit and runs
// the Level scene headless. The unit-level details are proven elsewhere and not repeated here:
// every loader message in tests/data/LoadErrorsTest.cpp and ProjectTest.cpp, every script
// message in tests/app/InputScriptTest.cpp, no display in tests/render/GameRunTest.cpp
// (NoDisplayFailsPointingAtHeadless), a missing audio device in tests/audio/ClipLoadTest.cpp
// (AnUnknownDeviceFallsBackToLoopbackWithANote) and the trace writer in tests/app/TraceTest.cpp.

#include "platform/data/JsonDocument.h"
#include "platform/scene/DataNode.h"
#include "support/PngBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the file byte for byte. A file that cannot be opened gives an empty string and no error,
// so a caller sees it as a file without text: Edit then fails on its search, and RunGame finds no
// lines.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file and makes its parent folders first, so a case may name a folder the
// fixture lacks. The stream is a temporary that closes at the end of its statement, so the text is
// on disk before the game is started.
void Spit(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A valid 16-bit mono WAV of a few samples.
std::string TinyWav() {
    // 64 samples of 2 bytes each make 128 bytes of sound data, a little over a millisecond at this
    // rate.
    const uint32_t samples = 64, rate = 48000, dataBytes = samples * 2;
    std::string w;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own
    // order: 48000 is 0xBB80 and is written as 80 BB 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        w += static_cast<char>(v & 0xff);
        w += static_cast<char>(v >> 8);
    };
    w += "RIFF";
    // The RIFF size leaves out the eight bytes of the tag and of the size itself: 36 bytes of
    // header still to come plus 128 of data give 164, in a file of 172 bytes.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    // The format chunk is 16 bytes long: PCM, one channel, the rate, the bytes per second (48000 *
    // 2 = 96000), the bytes per sample frame and the bits per sample. The fields have to agree
    // with each other and come in this order.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    w.append(dataBytes, '\0');
    return w;
}

// The player fixture project in a scratch folder, with the sounds its levels name.
class Project {
public:
    Project() {
        // The counter keeps the projects of one process apart and the process id those of test
        // processes running side by side, so no two live projects share a folder.
        static int counter = 0;
        m_dir = fs::temp_directory_path() /
                ("sl_hardening_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        // Process ids come round again, so a folder left by an earlier process that was killed may
        // have this name. It goes first, or its files would mix with the fresh copy.
        fs::remove_all(m_dir);
        fs::copy(fs::path(SL_FIXTURES_DIR) / "player/project", m_dir, fs::copy_options::recursive);
        // A missing sound costs a line on stderr, as the missing WAV case shows. Without these
        // three files that line would turn up in the other cases too and break their count of
        // exactly one.
        for (const char* sound : {"win", "door", "lose"})
            Spit(m_dir / "assets/sfx" / (std::string(sound) + ".wav"), TinyWav());
    }
    // Write permission is given back first, since a folder's entries cannot be removed without it.
    // Both calls report through the error code instead of throwing, because an exception leaving a
    // destructor would end the whole test program.
    ~Project() {
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }
    const fs::path& Dir() const { return m_dir; }

    // Replaces the first `from` in `file` by `to`; fails the test when `from` is not there.
    void Edit(const std::string& file, const std::string& from, const std::string& to) const {
        // The search is byte for byte, so a pattern with a line break, such as the size lists in
        // the table, depends on the fixture's own line breaks and indentation. Reformatting the
        // fixture breaks those patterns.
        std::string text = Slurp(m_dir / file);
        const size_t at = text.find(from);
        // A fatal assertion returns from this function only. The caller carries on and runs the
        // game on the unedited project, but the test is already marked as failed and the message
        // names the pattern that was not found.
        ASSERT_NE(at, std::string::npos) << file << " holds no '" << from << "'";
        text.replace(at, from.size(), to);
        Spit(m_dir / file, text);
    }

private:
    fs::path m_dir;
};

// What a run left behind. The exit code stays -1 when the shell did not end normally, so it can
// never be taken for a success, and errLines holds the lines of stderr without the blank ones.
struct GameRun {
    int exitCode = -1;
    bool signalled = false;
    std::vector<std::string> errLines;
};

// Runs the binary from `cwd` with `prefix` (environment, or a user switch) before it.
GameRun RunGame(const std::string& prefix, const fs::path& cwd, const std::string& args) {
    // Numbers the error files within the process, as the counter in Project numbers the folders,
    // so that two runs in one test do not write to the same file.
    static int runs = 0;
    const std::string errFile = testing::TempDir() + "hardening-" + std::to_string(getpid()) + "-" +
                                std::to_string(++runs) + ".txt";
    // The prefix stands after the cd, right before the binary, so its variable settings reach only
    // that command and a wrapper given there also starts in `cwd`. The arguments are not quoted:
    // the shell splits them at spaces, which lets a case give several switches in one string.
    // Stdout is thrown away because the cases judge stderr alone.
    const std::string cmd = "cd '" + cwd.string() + "' && " + prefix + " " SL_GAME_BINARY " " +
                            args + " >/dev/null 2>" + errFile;
    const int status = std::system(cmd.c_str());
    GameRun r;
    // The status is the shell's, and a shell reports a command killed by a signal as 128 plus the
    // signal's number: a segmentation fault (11) arrives as exit status 139 and an abort (6) as
    // 134. WIFSIGNALED by itself would notice only the death of the shell.
    r.signalled = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) >= 128);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream err(Slurp(errFile));
    // Blank lines are dropped, so they do not count against the one line a case may print.
    for (std::string line; std::getline(err, line);)
        if (!line.empty()) r.errLines.push_back(line);
    fs::remove(errFile);
    return r;
}

// What the game is expected to do with the bad input: carry on to the end and exit with 0, or
// refuse it with another code. Either way one line on stderr has to tell of it.
enum class Outcome { Runs, Fails };

// One row of the table. The three strings after the description choose the edit: with `from` set
// its first match becomes `to`; with only `to` set the file is written whole; with neither, the
// file is deleted. Without a file name the project stays as it is and the arguments alone make the
// case.
struct Case {
    // Becomes the test's name, so it has to differ from the other rows in more than punctuation.
    // BadInput also looks for the words corrupt OGG and corrupt PNG in it to make a second edit.
    const char* what;
    // One edit of a project file ("" for none), or a whole file written when `from` is empty.
    const char* file;
    const char* from;
    const char* to;
    // Relative paths in here are resolved from the project folder, where the game is started, so a
    // row can write bad.input and name it without a folder. A switch given here may repeat an
    // earlier one, as the goal row does with --frames 400.
    const char* args; // after --project DIR --headless --frames 90 --scene Level
    Outcome outcome;
    // Matched as a substring, so a row can leave out what varies, such as the scratch folder's
    // path or a parser's position.
    const char* line; // a part of the one stderr line
};

const char* const kLevel = "scenes/level.json";
// Ends with the opening bracket, so an object put after it becomes the first of the list. The
// replacement has to repeat this text and end with a comma, because the level's own objects
// follow.
const char* const kObjects = "\"objects\": ["; // where a row adds objects to the level

// Read by two suites: BadInput plays every row, and LevelCheck takes those that SceneRefusals
// picks. A new failing row that edits the level or project.json and needs no arguments is
// therefore also run through --check and must give the same line there.
const Case kCases[] = {
    {"malformed JSON", kLevel, "\"objects\": [", "\"objects\": [[", "", Outcome::Fails,
     "level.json: malformed JSON at line "},
    {"unknown component", kLevel, "\"type\": \"SystemAudio\"", "\"type\": \"SystemAudoi\"", "",
     Outcome::Fails, "SystemAudio: components[0].type: unknown component type 'SystemAudoi'"},
    {"unknown field", kLevel, "\"m_messageString\"", "\"m_messageStrin\"", "", Outcome::Fails,
     "m_messageStrin: unknown field"},
    {"wrong field type", kLevel, "\"isTrigger\": true", "\"isTrigger\": 1", "", Outcome::Fails,
     "isTrigger: expected a bool, found a number"},
    {"dangling reference", kLevel, "\"ref\": \"door\"", "\"ref\": \"ghost\"", "", Outcome::Fails,
     "m_doorsound: dangling reference 'ghost'"},
    {"reference to an object of the wrong type", kLevel, "\"ref\": \"door\"", "\"ref\": \"player\"",
     "", Outcome::Fails, "m_doorsound: reference 'player' has no AudioCue"},
    {"unknown template", kLevel, "\"template\": \"Block\"", "\"template\": \"Blok\"", "",
     Outcome::Fails, "template: unknown template 'Blok'"},
    {"absolute asset path", kLevel, "\"sfx/door.wav\"", "\"/etc/door.wav\"", "", Outcome::Fails,
     "asset path '/etc/door.wav' must be relative and stay inside assets/"},
    {"asset path escaping assets/", kLevel, "\"sfx/door.wav\"", "\"sfx/../../door.wav\"", "",
     Outcome::Fails, "asset path 'sfx/../../door.wav' must be relative and stay inside assets/"},
    {"missing WAV", "assets/sfx/door.wav", "", "", "", Outcome::Runs, "sfx/door.wav"},
    {"corrupt WAV", "assets/sfx/door.wav", "", "RIFFxxxxWAVEjunk", "", Outcome::Runs,
     "sfx/door.wav"},
    {"missing OGG", kLevel, "\"sfx/door.wav\"", "\"sfx/door.ogg\"", "", Outcome::Runs,
     "sfx/door.ogg"},
    {"corrupt OGG", "assets/sfx/win.ogg", "", "OggS not a stream", "", Outcome::Runs, ""},
    {"missing PNG", kLevel, "\"type\": \"SpriteRenderer\"\n",
     "\"type\": \"SpriteRenderer\", \"sprite\": \"sprites/none.png\"\n", "", Outcome::Runs,
     "sprites/none.png"},
    {"corrupt PNG", "assets/sprites/bad.png", "", "\x89PNG\r\n\x1a\n not really", "", Outcome::Runs,
     ""},
    {"unknown scene name in level data", kLevel, "\"m_messageString\": \"Next\"",
     "\"m_messageString\": \"Nowhere\"",
     "--input " SL_FIXTURES_DIR "/player/goal.input --frames 400", Outcome::Runs,
     "Unknown scene: Nowhere (asked for by the goal reached by 'Player' in scene Level)"},
    {"scene list entry outside scenes/", "project.json", "\"file\": \"next.json\"",
     "\"file\": \"../next.json\"", "", Outcome::Fails,
     "scene file '../next.json' must be relative and stay inside scenes/"},
    {"huge number in a scene", kLevel, "\"size\": [\n      32,", "\"size\": [\n      1e999,", "",
     Outcome::Fails, "level.json: malformed JSON: number overflow parsing '1e999'"},
    {"huge whole number in a scene", kLevel, "\"m_maxBlocks\": 4", "\"m_maxBlocks\": 1e20", "",
     Outcome::Fails, "m_maxBlocks"},
    {"negative count in a scene", kLevel, "\"m_maxBlocks\": 4", "\"m_maxBlocks\": -3", "",
     Outcome::Fails, "Player/Body: components[0].m_maxBlocks: must be within 0..1000, found -3"},
    {"huge frame count", "", "", "", "--frames 99999999999999999999", Outcome::Fails, "--frames"},
    {"negative frame count", "", "", "", "--frames -5", Outcome::Fails, "--frames"},
    {"input script with a bad line", "bad.input", "", "1 down Jump\n2 sideways Jump\n",
     "--input bad.input", Outcome::Fails, "bad.input:2: unknown event 'sideways'"},
    {"input script with frames out of order", "bad.input", "", "5 down Jump\n3 up Jump\n",
     "--input bad.input", Outcome::Fails, "bad.input:2: frame 3 comes after frame 5"},
    {"input script with a huge frame", "bad.input", "", "99999999999999999999 down Jump\n",
     "--input bad.input", Outcome::Fails, "bad.input:1: bad frame number"},
    {"unwritable trace path", "", "", "", "--trace /proc/no/such/dir/trace.jsonl", Outcome::Fails,
     "/proc/no/such/dir/trace.jsonl"},
    // Values that would reach the physics unchecked.
    {"ground scaled to 0", kLevel, "\"name\": \"Ground\",",
     "\"name\": \"Ground\", \"scale\": [0, 0],", "", Outcome::Fails,
     "Ground: components[0].size: a side is 0 after scale; it must be within 0.1..1000000"},
    {"tile ground scaled to 1e-4", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Tiles\", \"scale\": [1e-4, 1e-4], \"components\": "
     "[{\"type\": \"TilemapCollider2D\", \"rows\": [\"##\"]}]},",
     "", Outcome::Fails,
     "Tiles: components[0].cellSize: a side is 0.0032 after scale; it must be within 0.25..10000"},
    {"huge cell size", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Tiles\", \"components\": [{\"type\": \"TilemapCollider2D\", "
     "\"cellSize\": [1e20, 32], \"rows\": [\"##\"]}]},",
     "", Outcome::Fails, "Tiles: components[0].cellSize: must be within 0.25..10000, found 1e+20"},
    {"cell size of 0", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Tiles\", \"components\": [{\"type\": \"TilemapCollider2D\", "
     "\"cellSize\": [32, 0], \"rows\": [\"##\"]}]},",
     "", Outcome::Fails, "Tiles: components[0].cellSize: must be within 0.25..10000, found 0"},
    {"negative cell size", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Tiles\", \"components\": [{\"type\": \"TilemapCollider2D\", "
     "\"cellSize\": [-32, 32], \"rows\": [\"##\"]}]},",
     "", Outcome::Fails, "Tiles: components[0].cellSize: must be within 0.25..10000, found -32"},
    {"negative tile friction", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Tiles\", \"components\": [{\"type\": \"TilemapCollider2D\", "
     "\"friction\": -0.5, \"rows\": [\"##\"]}]},",
     "", Outcome::Fails, "Tiles: components[0].friction: must be within 0..1000, found -0.5"},
    {"negative collider friction", kLevel, "\"size\": [\n      800,",
     "\"friction\": -1, \"size\": [\n      800,", "", Outcome::Fails,
     "Ground: components[0].friction: must be within 0..1000, found -1"},
    {"negative box size", kLevel, "\"size\": [\n      800,", "\"size\": [\n      -800,", "",
     Outcome::Fails, "Ground: components[0].size: must be within 0..1000000, found -800"},
    {"negative drag", kLevel, "\"constraints\": 4", "\"constraints\": 4, \"drag\": -1", "",
     Outcome::Fails, "Player: components[0].drag: must be within 0..1000, found -1"},
    {"negative angular drag", kLevel, "\"constraints\": 4",
     "\"constraints\": 4, \"angularDrag\": -0.05", "", Outcome::Fails,
     "Player: components[0].angularDrag: must be within 0..1000, found -0.05"},
    {"hinge on its own body", kLevel, "\"constraints\": 4\n    },",
     "\"constraints\": 4\n    }, {\"type\": \"HingeJoint2D\", \"connectedBody\": {\"ref\": "
     "\"player\"}},",
     "", Outcome::Fails,
     "Player: components[1].connectedBody: is the hinge's own body; a hinge joins two different "
     "bodies"},
    {"hinge limits the wrong way round", kLevel, "\"constraints\": 4\n    },",
     "\"constraints\": 4\n    }, {\"type\": \"HingeJoint2D\", \"lowerAngle\": 90, "
     "\"upperAngle\": -90},",
     "", Outcome::Fails, "Player: components[1].lowerAngle: is above upperAngle"},
    {"position beyond any level", kLevel, "\"position\": [\n    200,", "\"position\": [\n    3e38,",
     "", Outcome::Fails, "Ground: position: must be within -1000000..1000000, found 3e+38"},
    // Sizes that would cost memory or time without end.
    {"huge block count", kLevel, "\"m_maxBlocks\": 4", "\"m_maxBlocks\": 1e9", "", Outcome::Fails,
     "Player/Body: components[0].m_maxBlocks: must be within 0..1000, found 1e+09"},
    {"huge particle count", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Sparks\", \"components\": [{\"type\": \"ParticleSystem\", "
     "\"maxParticles\": 2e9}]},",
     "", Outcome::Fails,
     "Sparks: components[0].maxParticles: must be within 0..10000, found 2e+09"},
    {"huge emission rate", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Sparks\", \"components\": [{\"type\": \"ParticleSystem\", "
     "\"emissionRate\": 1e8}]},",
     "", Outcome::Fails,
     "Sparks: components[0].emissionRate: must be within 0..10000, found 1e+08"},
    {"huge burst", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Sparks\", \"components\": [{\"type\": \"ParticleSystem\", "
     "\"bursts\": [{\"time\": 0, \"count\": 100000000}]}]},",
     "", Outcome::Fails,
     "Sparks: components[0].bursts[0].count: must be within 0..10000, found 1e+08"},
    {"spawner whose template is itself", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Sea\", \"id\": \"sea\", \"components\": [{\"type\": "
     "\"SystemGame\", \"m_particles\": [{\"m_template\": {\"ref\": \"sea\"}}]}]},",
     "", Outcome::Fails,
     "Sea: components[0].m_particles: template 'Sea' places copies of itself without end ('Sea')"},
    {"spawners that copy each other", kLevel, kObjects,
     "\"objects\": [{\"name\": \"Sea\", \"id\": \"sea\", \"components\": [{\"type\": "
     "\"SystemGame\", \"m_particles\": [{\"m_template\": {\"ref\": \"fish\"}}]}]}, {\"name\": "
     "\"Fish\", \"id\": \"fish\", \"components\": [{\"type\": \"TriggerTile\", "
     "\"m_triggerEffect\": {\"ref\": \"sea\"}}]},",
     "", Outcome::Fails,
     "Sea: components[0].m_particles: template 'Sea' places copies of itself without end ('Fish' "
     "-> 'Sea')"},
    {"solver iterations that would hang", "project.json", "\"pixelsPerUnit\": 1",
     "\"pixelsPerUnit\": 1, \"velocityIterations\": 2e9", "", Outcome::Fails,
     "project.json: velocityIterations: must be within 1..100, found 2e+09"},
    {"bindings of the wrong type in the project", "project.json", "\"pixelsPerUnit\": 1",
     "\"pixelsPerUnit\": 1, \"bindings\": 7", "", Outcome::Fails,
     "project.json: bindings: expected an object"},
    {"unknown key in the project's bindings", "project.json", "\"pixelsPerUnit\": 1",
     "\"pixelsPerUnit\": 1, \"bindings\": {\"buttons\": {\"Jump\": {\"keys\": [\"Nokey\"]}}}", "",
     Outcome::Fails, "project.json: bindings.buttons.Jump.keys: unknown key 'Nokey'"},
    {"input script read from /dev/zero", "", "", "", "--input /dev/zero", Outcome::Fails,
     "/dev/zero: the input script is larger than 67108864 bytes"},
    {"bindings read from /dev/zero", "", "", "", "--bindings /dev/zero", Outcome::Fails,
     "/dev/zero: the bindings file is larger than 16777216 bytes"},
    {"input script with an unknown button", "bad.input", "", "1 down Jump\n2 down Jupm\n",
     "--input bad.input", Outcome::Fails, "bad.input: frame 2: unknown button 'Jupm'"},
    {"input script with an unknown axis", "bad.input", "", "1 axis Horizontl 0.5\n",
     "--input bad.input", Outcome::Fails, "bad.input: frame 1: unknown axis 'Horizontl'"},
    {"unwritable recording path", "", "", "", "--record /proc/no/such/dir/run.input",
     Outcome::Fails, "cannot write the recording /proc/no/such/dir/run.input"},
};

// A test's name from the case's description.
template <class C>
std::string TestName(const testing::TestParamInfo<C>& param) {
    // Serves both tables, as each row type has a `what`. Googletest takes only letters, digits and
    // underscores in a name and refuses duplicates: "asset path escaping assets/" becomes
    // asset_path_escaping_assets_, and a row differing only in its punctuation would collide with
    // it.
    std::string name = param.param.what;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// Googletest finds this by the argument's type, so it has to stay in the namespace of Case.
// Without it a failure would print the struct's raw bytes, which are pointers that tell the reader
// nothing.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class BadInput : public testing::TestWithParam<Case> {};

// Makes the row's edit on a fresh copy of the project, plays the level and checks three things in
// turn: no crash, the expected kind of exit, and a single stderr line holding the row's text.
TEST_P(BadInput, RunsOrFailsWithOneClearLine) {
    const Case& c = GetParam();
    const Project project;
    if (*c.file) {
        if (*c.from)
            project.Edit(c.file, c.from, c.to);
        else if (*c.to)
            Spit(project.Dir() / c.file, c.to);
        else
            fs::remove(project.Dir() / c.file);
    }
    // The row itself only writes the broken win.ogg, while the level names win.wav. This second
    // edit makes the level load the broken file; without it the file would lie there unused. It
    // hangs on the row's description, so rewording that drops the edit.
    if (std::string(c.what).find("corrupt OGG") != std::string::npos)
        project.Edit(kLevel, "\"sfx/win.wav\"", "\"sfx/win.ogg\"");
    // The same for the broken picture: it is given to a sprite renderer of the level, or nothing
    // would refer to it.
    if (std::string(c.what).find("corrupt PNG") != std::string::npos)
        project.Edit(kLevel, "\"type\": \"SpriteRenderer\"\n",
                     "\"type\": \"SpriteRenderer\", \"sprite\": \"sprites/bad.png\"\n");
    const GameRun r = RunGame("", project.Dir(),
                              "--project " + project.Dir().string() +
                                  " --headless --frames 90 --scene Level " + c.args);
    // Checked first, and fatally, so that a crash is reported as one with its whole output and not
    // as a wrong exit code or line count.
    ASSERT_FALSE(r.signalled) << testing::PrintToString(r.errLines);
    if (c.outcome == Outcome::Runs)
        EXPECT_EQ(r.exitCode, 0) << testing::PrintToString(r.errLines);
    else
        EXPECT_NE(r.exitCode, 0);
    // Fatal, because the next line reads the first entry, which an empty list does not have.
    ASSERT_EQ(r.errLines.size(), 1u) << testing::PrintToString(r.errLines);
    EXPECT_THAT(r.errLines[0], testing::HasSubstr(c.line));
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, testing::ValuesIn(kCases), TestName<Case>);

// The level check reads the project and loads scenes as play does, so it refuses the same data
// with the same line (among its findings on the fixture's other, unfinished scenes).
std::vector<Case> SceneRefusals() {
    // Keeps the refusals that lie in the data alone. A row must fail, replace a piece of text in
    // the level or in project.json, and need no arguments, as the --check run passes none. The
    // missing OGG row drops out because the game plays on, the out-of-order script because its
    // fault is in another file.
    std::vector<Case> out;
    for (const Case& c : kCases)
        if (c.outcome == Outcome::Fails && *c.from &&
            (std::string(c.file) == kLevel || std::string(c.file) == "project.json") && !*c.args)
            out.push_back(c);
    return out;
}

class LevelCheck : public testing::TestWithParam<Case> {};

TEST_P(LevelCheck, RefusesWhatPlayRefuses) {
    const Case& c = GetParam();
    const Project project;
    // A plain Edit is enough here: SceneRefusals lets through only rows with a text to replace.
    project.Edit(c.file, c.from, c.to);
    const GameRun r =
        RunGame("", project.Dir(), "--project " + project.Dir().string() + " --check");
    ASSERT_FALSE(r.signalled) << testing::PrintToString(r.errLines);
    // The check has to exit with exactly 2, which is stricter than BadInput, where a refusal may
    // give any code but 0.
    EXPECT_EQ(r.exitCode, 2);
    // Looks for the line anywhere in the output and sets no count, since the check reports its
    // other findings on stderr as well.
    EXPECT_THAT(r.errLines, testing::Contains(testing::HasSubstr(c.line)));
}

INSTANTIATE_TEST_SUITE_P(Table, LevelCheck, testing::ValuesIn(SceneRefusals()), TestName<Case>);

// Cases whose project takes more than one edit: generated text, links, whole files.
struct Prepared {
    const char* what;
    // A plain function pointer, so the table's lambdas cannot capture anything: all they need has
    // to come from the project or from the helpers below.
    void (*prepare)(const Project&);
    const char* args; // after --project DIR --headless --frames 90 --scene Level
    Outcome outcome;
    const char* line;
};

// Gives an empty string when `times` is 0 or less.
std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// `objects` is one object or several with commas between them, without a comma at the end, which
// is added here. Edit finds the same first bracket each time, so the objects of a second call
// would land before those of the first.
void AddObjects(const Project& p, const std::string& objects) {
    p.Edit(kLevel, kObjects, kObjects + objects + ",");
}

// The pattern ends in a line break with no comma before it, so it matches a renderer whose type is
// the last key, and a further key can follow after a comma. The edited line no longer matches, so
// a second call would reach the next such renderer.
void AddSprite(const Project& p, const std::string& sprite) {
    p.Edit(kLevel, "\"type\": \"SpriteRenderer\"\n",
           "\"type\": \"SpriteRenderer\", \"sprite\": \"" + sprite + "\"\n");
}

// Moves `inside` (under the project) to a folder outside it and links it back from there.
void LinkOut(const Project& p, const std::string& inside) {
    // The folder stands beside the project, not in it, so Project's destructor leaves it alone and
    // the test has to remove it. For scenes/level.json it is the project's path with -outside
    // added, holding level.json.
    const fs::path outside = fs::path(p.Dir().string() + "-outside") / fs::path(inside).filename();
    fs::create_directories(outside.parent_path());
    // Clears what an earlier run may have left, as a folder cannot be renamed onto one that has
    // entries.
    fs::remove_all(outside);
    fs::rename(p.Dir() / inside, outside);
    // The data can still be read through the link, so the place it leads to is the only ground for
    // refusing it.
    fs::create_symlink(outside, p.Dir() / inside);
}

// Copies a real picture, for cases whose fault lies beside it, in the frame list or the link.
// copy_file makes no folders and throws if the target is there, so each project can take a given
// path once.
void CopyIcon(const Project& p, const std::string& to) {
    fs::create_directories((p.Dir() / to).parent_path());
    fs::copy_file(fs::path(SL_SOURCE_DIR) / "assets/icons/stretchling-16.png", p.Dir() / to);
}

// A sprite of the level drawn from sprites/sheet.png holding `bytes`.
void AddSheet(const Project& p, const std::string& bytes) {
    Spit(p.Dir() / "assets/sprites/sheet.png", bytes);
    AddSprite(p, "sprites/sheet.png");
}

// Gives a small PNG whose declared size is free but whose data is not: the three bytes are one row
// of a picture 2 pixels wide, a filter byte and two pixels. Only 2 by 1 fits them; the 60000 by
// 60000 case has to be refused for its size before the data matters.
std::string GreyPng(uint32_t width, uint32_t height) {
    // The length is passed because the data starts with a zero byte, where a plain C string would
    // end.
    return sl::test::PngFileBytes({{"IHDR", sl::test::PngHeader(width, height, 8, 0)},
                                   {"IDAT", sl::test::PngStored(std::string("\0\x10\x20", 3))},
                                   {"IEND", ""}});
}

// Each row is a test of PreparedInput, which runs `prepare` on a fresh project and then plays the
// level as BadInput does. The failing rows have to exit with 2.
const Prepared kPrepared[] = {
    {"objects nested 20000 deep",
     [](const Project& p) {
         // Every step opens an object and a list, so 20000 of them nest 40000 levels deep, far
         // over the JSON reader's limit of 256. The reader has to stop by itself, before the
         // scene's own limit on nested objects comes into play.
         AddObjects(p, Repeat("{\"children\": [", 20000) + "{}" + Repeat("]}", 20000));
     },
     "", Outcome::Fails, "level.json: lists and objects nest deeper than 256 levels"},
    {"objects nested 100 deep",
     [](const Project& p) {
         // The named object, 98 repeats and the innermost {} make 100 objects in a line. That is
         // only about 200 levels of JSON, under the reader's 256, so the text parses and the limit
         // of 64 nested objects is the one that answers.
         AddObjects(p, "{\"name\": \"Deep\", \"children\": [" + Repeat("{\"children\": [", 98) +
                           "{}" + Repeat("]}", 98) + "]}");
     },
     "", Outcome::Fails, "children: objects nest deeper than 64 levels"},
    {"checkerboard tile grid of 3000 by 3000",
     [](const Project& p) {
         std::string rows;
         // Each row is 1500 pairs, so 3000 cells, and 3000 rows make 9 million cells against the
         // 250000 allowed. Odd rows swap the pair, so no two filled cells share a side. The comma
         // goes before each row but the first, which keeps the list valid.
         for (int y = 0; y < 3000; ++y)
             rows += std::string(y ? "," : "") + "\"" + Repeat(y % 2 ? ".#" : "#.", 1500) + "\"";
         AddObjects(p, "{\"name\": \"Tiles\", \"components\": [{\"type\": "
                       "\"TilemapCollider2D\", \"rows\": [" +
                           rows + "]}]}");
     },
     "", Outcome::Fails,
     "Tiles: components[0].rows: 3000 rows of up to 3000 cells; a grid may have at most 250000 "
     "cells"},
    {"sprite file name over 255 characters",
     [](const Project& p) { AddSprite(p, "sprites/" + std::string(300, 'a') + ".png"); }, "",
     Outcome::Runs, "file not found"},
    {"template file name over 255 characters",
     [](const Project& p) {
         // With its ending the name is longer than the 255 bytes common file systems allow, so
         // opening it fails with another error than a file that is merely absent. The expected
         // line holds just the start of the name.
         p.Edit(kLevel, "\"templates/piece.json\"",
                "\"templates/" + std::string(300, 'b') + ".json\"");
     },
     "", Outcome::Fails, "cannot read template file 'templates/bbbb"},
    {"malformed frame list used by two sprites",
     [](const Project& p) {
         // The picture is sound and only its frame list is cut off after the colon. Both sprites
         // take a frame from that one list, so the count of one line also proves that the fault is
         // told once and not for each sprite.
         CopyIcon(p, "assets/sprites/sheet.png");
         Spit(p.Dir() / "assets/sprites/sheet.json", "{\"frames\": ");
         AddObjects(p, "{\"components\": [{\"type\": \"SpriteRenderer\", \"sprite\": "
                       "\"sprites/sheet.png#a\"}]}, {\"components\": [{\"type\": "
                       "\"SpriteRenderer\", \"sprite\": \"sprites/sheet.png#b\"}]}");
     },
     "", Outcome::Runs, "sheet.json: malformed JSON"},
    // Broken sheets: the decoder's own messages stay off the console; the one line is the game's.
    {"truncated PNG",
     [](const Project& p) {
         // The last 20 bytes are the whole IEND chunk, which is 12 bytes as it holds no data, and
         // the final 8 of IDAT: its CRC and four bytes of its data. The header stays whole, so the
         // fault shows only while decoding.
         const std::string png = GreyPng(2, 1);
         AddSheet(p, png.substr(0, png.size() - 20));
     },
     "", Outcome::Runs, "cannot decode"},
    {"PNG with a bad CRC",
     [](const Project& p) {
         std::string png = GreyPng(2, 1);
         // IEND takes the last 12 bytes, so the 13th from the end is the last byte of IDAT's CRC.
         // An exclusive or with a value other than 0 always changes it, while the picture's data
         // stays as it was.
         png[png.size() - 13] ^= 0x55;
         AddSheet(p, png);
     },
     "", Outcome::Runs, "CRC error"},
    {"PNG of a huge declared size", [](const Project& p) { AddSheet(p, GreyPng(60000, 60000)); },
     "", Outcome::Runs, "sheet.png: is 60000 by 60000 pixels; an image may have at most 8192"},
    {"text file named .png", [](const Project& p) { AddSheet(p, "GIF89a? no, words"); }, "",
     Outcome::Runs, "sheet.png: not a PNG file"},
    {"scene file linked from outside scenes/",
     [](const Project& p) { LinkOut(p, "scenes/level.json"); }, "", Outcome::Fails,
     "level.json: leads outside scenes/ through a symbolic link"},
    {"scene folder linked from outside scenes/",
     [](const Project& p) {
         // The level has to be in the subfolder before LinkOut moves that folder away, so that it
         // goes along. The project then names the level by its new path, in which the folder is
         // the link and the file is an ordinary one.
         fs::create_directories(p.Dir() / "scenes/sub");
         fs::rename(p.Dir() / kLevel, p.Dir() / "scenes/sub/level.json");
         LinkOut(p, "scenes/sub");
         p.Edit("project.json", "\"file\": \"level.json\"", "\"file\": \"sub/level.json\"");
     },
     "", Outcome::Fails, "sub/level.json: leads outside scenes/ through a symbolic link"},
    {"template folder linked from outside scenes/",
     [](const Project& p) { LinkOut(p, "scenes/templates"); }, "", Outcome::Fails,
     "template path 'templates/block.json' leads outside the scene folder through a symbolic "
     "link"},
    {"sprite linked from outside assets/",
     [](const Project& p) {
         // The order matters: LinkOut renames the file, so the copy has to exist by then, and the
         // sprite entry gives the level a reason to open it.
         CopyIcon(p, "assets/sprites/icon.png");
         LinkOut(p, "assets/sprites/icon.png");
         AddSprite(p, "sprites/icon.png");
     },
     "", Outcome::Runs, "leads outside assets/ through a symbolic link"},
    {"sound linked from outside assets/",
     [](const Project& p) { LinkOut(p, "assets/sfx/door.wav"); }, "", Outcome::Runs,
     "sfx/door.wav: leads outside assets/ through a symbolic link"},
    {"unwritable screenshot", [](const Project&) {}, "--screenshot 5:/proc/no/such/dir/s.png",
     Outcome::Fails, "the screenshot: cannot write /proc/no/such/dir/s.png"},
};

void PrintTo(const Prepared& c, std::ostream* os) {
    *os << c.what;
}

class PreparedInput : public testing::TestWithParam<Prepared> {};

TEST_P(PreparedInput, RunsOrFailsWithOneClearLine) {
    const Prepared& c = GetParam();
    const Project project;
    // Runs before the game starts. A failed Edit in here ends only that Edit, so the run still
    // takes place, on a project that is not fully prepared, and the test fails all the same.
    c.prepare(project);
    const GameRun r = RunGame("", project.Dir(),
                              "--project " + project.Dir().string() +
                                  " --headless --frames 90 --scene Level " + c.args);
    std::error_code ec;
    // Done before the assertions, since a fatal one would return and leave the folder behind. Most
    // rows make no such folder; removing one that is absent is no error.
    fs::remove_all(project.Dir().string() + "-outside", ec);
    ASSERT_FALSE(r.signalled) << testing::PrintToString(r.errLines);
    // Here a refusal must give exactly 2, so another failing code, such as one a sanitizer ends
    // with, does not pass for it.
    if (c.outcome == Outcome::Runs)
        EXPECT_EQ(r.exitCode, 0) << testing::PrintToString(r.errLines);
    else
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(r.errLines);
    ASSERT_EQ(r.errLines.size(), 1u) << testing::PrintToString(r.errLines);
    EXPECT_THAT(r.errLines[0], testing::HasSubstr(c.line));
}

INSTANTIATE_TEST_SUITE_P(Table, PreparedInput, testing::ValuesIn(kPrepared), TestName<Prepared>);

// The environment the game finds itself in, rather than its data.
TEST(Surroundings, AReadOnlyWorkingFolderRunsAndATraceThereFailsWithOneLine) {
    const Project project;
    const fs::path ro = project.Dir() / "readonly";
    fs::create_directories(ro);
    // Replaces the mode instead of adding to it, which leaves reading and entering for everyone
    // and writing for no one.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
    // The unprivileged user has to pass through the project folder to reach its data and the
    // working folder, so others may read and enter it. The flag adds these rights and keeps the
    // owner's.
    fs::permissions(project.Dir(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    // Root writes anywhere: drop to an unprivileged user so that the folder is really read-only.
    // Its home is a writable folder of its own: only the working folder is read-only here.
    const fs::path home = project.Dir() / "home";
    fs::create_directories(home);
    // Open to everyone, because the folder belongs to the user running the tests, who may not be
    // the one the game runs as.
    fs::permissions(home, fs::perms::all);
    // The user is switched only when the tests run as root, as nobody else could do it and nobody
    // else needs it. HOME is set in front of setpriv, which hands its environment on to the game.
    const std::string user =
        "HOME=" + home.string() +
        (geteuid() == 0 ? " setpriv --reuid=65534 --regid=65534 --clear-groups" : "");
    const std::string args = "--project " + project.Dir().string() + " --headless --frames 30";
    // The plain run comes first and has to be silent, unlike the cases of the tables. It proves
    // that the folder alone upsets nothing, so the failure of the next run comes from the trace.
    const GameRun plain = RunGame(user, ro, args);
    EXPECT_EQ(plain.exitCode, 0) << testing::PrintToString(plain.errLines);
    EXPECT_THAT(plain.errLines, testing::IsEmpty());
    // The trace's path is relative, so it points into the read-only folder.
    const GameRun traced = RunGame(user, ro, args + " --trace trace.jsonl");
    ASSERT_FALSE(traced.signalled);
    EXPECT_NE(traced.exitCode, 0);
    ASSERT_EQ(traced.errLines.size(), 1u) << testing::PrintToString(traced.errLines);
    EXPECT_THAT(traced.errLines[0], testing::HasSubstr("trace.jsonl"));
}

TEST(Surroundings, AStopSignalEndsAHeadlessRunWithItsTraceAndRecording) {
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        // A new project for each signal: the shell waits for trace.jsonl to appear, and a trace
        // left by the first pass would end that wait before the second game had started.
        const Project project;
        const fs::path trace = project.Dir() / "trace.jsonl", record = project.Dir() / "run.input";
        // Sent once the trace file exists: the handlers are in place before it is opened.
        const std::string cmd = "cd '" + project.Dir().string() +
                                "' && (" SL_GAME_BINARY
                                " --project . --headless --scene Level --trace trace.jsonl"
                                " --record run.input >/dev/null 2>&1 & pid=$!; until [ -e "
                                "trace.jsonl ]; do sleep 0.05; done; sleep 0.5; kill -" +
                                std::string(signal) + " $pid; wait $pid)";
        // The subshell ends with the status of its wait, which is the game's own. A game killed by
        // the signal would give 143 for TERM (128 + 15) or 130 for INT. A shell without job
        // control starts background commands with INT ignored, so that pass also needs the game to
        // set its handler regardless.
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::istringstream lines(Slurp(trace));
        std::string line, last;
        // Keeps the last line that has text. An empty or missing trace leaves `last` empty, which
        // fails the check below.
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        EXPECT_THAT(last, testing::HasSubstr("\"state\""));
        EXPECT_TRUE(fs::exists(record));
        // The recording has to be there under its final name with no .part file left beside it, so
        // a run that stopped halfway through finishing it would fail here.
        EXPECT_FALSE(fs::exists(record.string() + ".part"));
    }
}

// With no display and no driver named, SDL would fall back to one that shows nothing. (The
// sound goes to OpenAL's silent output, and the runtime folder is set, so that only the
// game speaks.)
TEST(Surroundings, AWindowWithNoDisplayFailsWithOneLinePointingAtHeadless) {
    const Project project;
    const fs::path runtime = project.Dir() / "runtime";
    fs::create_directories(runtime);
    // The owner alone gets access, as the XDG rules ask of a runtime folder; other modes can draw
    // warnings from libraries, which would count as lines here.
    fs::permissions(runtime, fs::perms::owner_all);
    // The variables are taken out because the tests may run on a desktop: with its display
    // inherited, the game would open a window and the case would prove nothing. The arguments
    // leave out --headless, so a window is really asked for.
    const GameRun r =
        RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                "ALSOFT_DRIVERS=null XDG_RUNTIME_DIR=" +
                    runtime.string(),
                project.Dir(), "--project " + project.Dir().string() + " --frames 10");
    ASSERT_FALSE(r.signalled);
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(r.errLines.size(), 1u) << testing::PrintToString(r.errLines);
    EXPECT_THAT(r.errLines[0], testing::HasSubstr("no display available"));
    EXPECT_THAT(r.errLines[0], testing::HasSubstr("--headless"));
}

TEST(Surroundings, NoSoundCardRunsWithOneNoteAtMost) {
    const Project project;
    // Xvfb supplies the display, so the sound is all that is lacking: the OpenAL driver named here
    // does not exist.
    const GameRun r = RunGame(
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=nosuchdriver "
        "ASAN_OPTIONS=detect_leaks=0 DBUS_SESSION_BUS_ADDRESS=disabled: "
        "xvfb-run -a -n 180 -s '-screen 0 640x480x24'", // see GameRunTest.cpp's UnderXvfb
        project.Dir(), "--project " + project.Dir().string() + " --window 320x180 --frames 10");
    ASSERT_FALSE(r.signalled);
    EXPECT_EQ(r.exitCode, 0) << testing::PrintToString(r.errLines);
    // The note is allowed but not required, so a run that says nothing passes as well.
    EXPECT_LE(r.errLines.size(), 1u) << testing::PrintToString(r.errLines);
}

// The JSON reader's own refusal of a number no double holds (found by fuzz_animator): one
// LoadError naming the file, not an escaping parser exception.
TEST(JsonNumbers, AnOverflowingNumberIsOneLoadError) {
    // A double ends near 1.8e308, and each of these goes past it: in a list, as a negative member
    // of an object, and with many digits before a capital E.
    for (const char* text : {"[1e999]", "{\"a\": -1e400}", "[222222222E22222]"}) {
        SCOPED_TRACE(text);
        try {
            sl::JsonDocument::Parse(text, "f.json");
            // Reached only when Parse returns, which means the number was let through.
            ADD_FAILURE() << "parsed";
        } catch (const sl::LoadError& e) {
            EXPECT_THAT(e.what(), testing::StartsWith("f.json: malformed JSON: number overflow"));
        }
    }
}

} // namespace
