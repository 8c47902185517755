/*
 * Turns the save data into JSON text and back, and moves that text to and from the disk. Load
 * parses the file and hands the document to Read, which checks it object by object through
 * FieldReader. Faults of the whole document are thrown and end in Load's catch, while faults
 * further in cost only the field or entry they sit in. Store goes the other way through Write,
 * then swaps the file by way of a temporary one. A field added to Write needs its counterpart in
 * the readers, or loading reports it as unknown.
 */
#include "platform/save/SaveFile.h"

#include "platform/base/Log.h"
#include "platform/save/BrowserStorage.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace sl {
namespace {

// Both ends of a range are accepted, and a value beyond is dropped, not clamped: a windowWidth of
// 20000 exceeds 16384 and leaves 0, the default size.
constexpr double kMaxSeconds = 1e7;
constexpr int kMaxBlocks = 10000;
constexpr int kMaxWindow = 16384;
constexpr size_t kMaxNames = 8; // keys or buttons of one remapped control

// Reads one JSON object's fields into a value, with a warning line (naming the file and the
// field) for each unknown, mistyped or out-of-range field, which then keeps its default.
class FieldReader {
public:
    FieldReader(const json& object, std::string where)
        : m_object(object), m_where(std::move(where)) {}

    // Unknown fields are written by a later game that kept the version: only warned of.
    ~FieldReader() {
        // Runs when the reader goes out of scope, so each field must have been asked for by then,
        // or a valid one is reported as unknown.
        for (const auto& [key, value] : m_object.items())
            if (!m_known.contains(key))
                Log::Warning(m_where + ": unknown field '" + key + "' ignored");
    }
    // A copy would repeat the destructor's warnings.
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    template <class T>
    void Number(const char* key, T& out, T lo, T hi) {
        if (const std::optional<T> read = ReadNumber(key, lo, hi)) out = *read;
    }
    // Leaves the optional empty when the field is absent or bad, which keeps "never set" apart
    // from a stored 0.
    template <class T>
    void Number(const char* key, std::optional<T>& out, T lo, T hi) {
        if (const std::optional<T> read = ReadNumber(key, lo, hi)) out = read;
    }
    void Bool(const char* key, bool& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Bad(key, "is not true or false");
        out = v->get<bool>();
    }
    // The position of the name in the list becomes the enum value: "fit" is at index 1 of
    // kScalingNames, so it gives Scaling::Fit. The list must therefore follow the order of the
    // enumerators.
    template <class E, size_t N>
    void Choice(const char* key, E& out, const char* const (&names)[N]) {
        const json* v = Find(key);
        if (!v) return;
        for (size_t i = 0; i < N; ++i)
            if (v->is_string() && v->get<std::string>() == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        Bad(key, "is not one of the known choices");
    }
    /// A list of names read with `from`; an unknown one is skipped with a warning. False when
    /// the list is unusable: not a list, too long, or naming nothing known.
    template <class T>
    bool Names(const char* key, std::vector<T>& out, std::optional<T> (*from)(std::string_view),
               const char* kind) {
        const json* v = Find(key);
        // An absent list is no fault; the caller sees true and an untouched vector.
        if (!v) return true;
        // The warning text spells out the limit, so it has to change together with kMaxNames.
        if (!v->is_array() || v->size() > kMaxNames) {
            Bad(key, "is not a list of up to 8 names");
            return false;
        }
        for (const json& name : *v) {
            const std::optional<T> found =
                name.is_string() ? from(name.get<std::string>()) : std::nullopt;
            if (found)
                out.push_back(*found);
            else
                Log::Warning(m_where + ": '" + key + "': unknown " + kind + " " + name.dump() +
                             " skipped");
        }
        // An empty list is usable and means no sources at all. A list with only unknown names is
        // not, since accepting it would strip the control of its keys. This test relies on the
        // vector being empty on entry.
        return v->empty() || !out.empty();
    }
    // Marks a field that is read elsewhere, so that the destructor does not warn of it.
    void Skip(const char* key) { m_known.insert(key); }
    // Gives nullptr both for an absent field and for one of the wrong kind; only the second is
    // warned of.
    const json* Object(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_object()) {
            Bad(key, "is not an object");
            return nullptr;
        }
        return v;
    }

private:
    template <class T>
    std::optional<T> ReadNumber(const char* key, T lo, T hi) {
        const json* v = Find(key);
        if (!v) return std::nullopt;
        // The value is compared as a double before it is cast, so a huge number cannot overflow an
        // int. A fraction within range is cut off for an int field: 3.7 becomes 3.
        const double d = v->is_number() ? v->get<double>() : 0;
        if (!v->is_number())
            Bad(key, "is not a number");
        else if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
            Bad(key, "is out of range");
        else
            return static_cast<T>(d);
        return std::nullopt;
    }
    const json* Find(const char* key) {
        // Noted even when the field is absent; the set records what the reader knows, not what it
        // found.
        m_known.insert(key);
        const auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }
    void Bad(const char* key, const char* what) {
        Log::Warning(m_where + ": '" + key + "' " + what + "; its default is used");
    }

    // Held by reference and walked again in the destructor, so the JSON object must outlive the
    // reader.
    const json& m_object;
    std::string m_where;
    std::set<std::string> m_known; // the fields asked for
};

// Indexed by enum value when writing and searched when reading. These strings are the file format:
// after a rename, older saves fall back to the default for that field.
const char* const kScalingNames[] = {"whole", "fit"};
const char* const kTouchNames[] = {"auto", "always", "never"};
const char* const kSideNames[] = {"negative", "positive"};

// One remapped control: its keys and controller buttons, both replacing the control's.
void ReadControl(const json& entry, const std::string& where, ControlId id,
                 std::vector<RemappedControl>& out) {
    if (!entry.is_object()) {
        Log::Warning(where + " is not an object; ignored");
        return;
    }
    RemappedControl c{std::move(id), {}, {}};
    FieldReader f(entry, where);
    // Both lists are read before either result is tested, so one load reports the faults of both.
    // One unusable list drops the whole entry, even when the other is good.
    const bool keys = f.Names("keys", c.keys, &KeyFromName, "key");
    const bool pad = f.Names("pad", c.pad, &PadButtonFromName, "controller button");
    if (keys && pad)
        out.push_back(std::move(c));
    else
        Log::Warning(where + ": not remapped");
}

// The player's remapped controls, in the format of a bindings file's buttons and axes.
std::vector<RemappedControl> ReadControls(const json& object, const std::string& where) {
    std::vector<RemappedControl> out;
    FieldReader f(object, where);
    if (const json* buttons = f.Object("buttons"))
        for (const auto& [name, entry] : buttons->items())
            ReadControl(entry, where + ": " + name, {name, 0}, out);
    if (const json* axes = f.Object("axes"))
        for (const auto& [name, entry] : axes->items()) {
            if (!entry.is_object()) {
                Log::Warning(where + ": " + name + " is not an object; ignored");
                continue;
            }
            // A reader of its own for the axis, so that a key other than the two sides gets a
            // warning.
            FieldReader sides(entry, where + ": " + name);
            // Index 0 is "negative" and gives side -1, index 1 is "positive" and gives side 1.
            // Buttons carry side 0, which is how WriteControls tells them apart.
            for (int i = 0; i < 2; ++i)
                if (const json* side = sides.Object(kSideNames[i]))
                    ReadControl(*side, where + ": " + name + "." + kSideNames[i],
                                {name, i == 0 ? -1 : 1}, out);
        }
    return out;
}

json WriteControls(const std::vector<RemappedControl>& controls) {
    json buttons = json::object(), axes = json::object();
    for (const RemappedControl& c : controls) {
        json keys = json::array(), pad = json::array();
        for (Key k : c.keys)
            keys.push_back(KeyName(k));
        for (PadButton b : c.pad)
            pad.push_back(PadButtonName(b));
        const json sources = {{"keys", keys}, {"pad", pad}};
        // Side 0 goes under "buttons". The two sides of an axis arrive as separate controls and
        // meet under one name, because indexing creates the axis object the first time and reuses
        // it afterwards.
        if (c.control.side == 0)
            buttons[c.control.name] = sources;
        else
            axes[c.control.name][kSideNames[c.control.side < 0 ? 0 : 1]] = sources;
    }
    json out = json::object();
    if (!buttons.empty()) out["buttons"] = buttons;
    if (!axes.empty()) out["axes"] = axes;
    return out;
}

PlayerSettings ReadSettings(const json& object, const std::string& where) {
    PlayerSettings s;
    FieldReader f(object, where + ": settings");
    f.Number("musicVolume", s.musicVolume, 0.0f, 1.0f);
    f.Number("soundVolume", s.soundVolume, 0.0f, 1.0f);
    f.Bool("fullscreen", s.fullscreen);
    f.Number("windowWidth", s.windowWidth, 0, kMaxWindow);
    f.Number("windowHeight", s.windowHeight, 0, kMaxWindow);
    f.Choice("scaling", s.scaling, kScalingNames);
    f.Choice("touchButtons", s.touchButtons, kTouchNames);
    if (const json* b = f.Object("bindings"))
        s.controls = ReadControls(*b, where + ": settings: bindings");
    return s;
}

// Throws when the document as a whole cannot be used, which makes Load set the file aside. The
// version is tested before any field is read, so a newer layout is never half read.
SaveData Read(const json& doc, const std::string& where) {
    if (!doc.is_object()) throw std::runtime_error("not a JSON object");
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer())
        throw std::runtime_error("no version number");
    const auto v = version->get<int64_t>();
    if (v < 1 || v > SaveData::kVersion)
        throw std::runtime_error("version " + std::to_string(v) + ", this game reads up to " +
                                 std::to_string(SaveData::kVersion));
    SaveData data;
    FieldReader f(doc, where);
    f.Skip("version");
    if (const json* levels = f.Object("levels"))
        for (const auto& [name, entry] : levels->items()) {
            if (!entry.is_object()) {
                Log::Warning(where + ": level '" + name + "' is not an object; ignored");
                continue;
            }
            LevelRecord r;
            FieldReader lf(entry, where + ": level '" + name + "'");
            lf.Number("bestSeconds", r.bestSeconds, 0.0, kMaxSeconds);
            lf.Number("fewestBlocks", r.fewestBlocks, 0, kMaxBlocks);
            // The level is kept even if its fields were bad. It still counts as finished, with
            // zeros that SaveStore::RecordFinish takes as not measured.
            data.levels[name] = r;
        }
    if (const json* settings = f.Object("settings")) data.settings = ReadSettings(*settings, where);
    return data;
}

json Write(const SaveData& data) {
    // Starts as an object because a default json value is null, which would be written when no
    // level is finished and then refused by the reader.
    json levels = json::object();
    for (const auto& [name, r] : data.levels)
        levels[name] = {{"bestSeconds", r.bestSeconds}, {"fewestBlocks", r.fewestBlocks}};
    const PlayerSettings& s = data.settings;
    json settings = {{"fullscreen", s.fullscreen},
                     {"windowWidth", s.windowWidth},
                     {"windowHeight", s.windowHeight},
                     {"scaling", kScalingNames[static_cast<int>(s.scaling)]},
                     {"touchButtons", kTouchNames[static_cast<int>(s.touchButtons)]}};
    // A volume the player never set is left out: the project's mix applies.
    if (s.musicVolume) settings["musicVolume"] = *s.musicVolume;
    if (s.soundVolume) settings["soundVolume"] = *s.soundVolume;
    if (!s.controls.empty()) settings["bindings"] = WriteControls(s.controls);
    return {{"version", SaveData::kVersion}, {"levels", levels}, {"settings", settings}};
}

// One write may take only part of the text, so the loop goes on from where it stopped. A signal
// before any byte was written is retried; a result of 0 counts as failure, which keeps the loop
// from spinning.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a finished rename survive a power cut on file systems that need it.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// The path is built from m_folder, not from the parameter, which has been moved from by then. This
// needs m_folder declared before m_path.
SaveFile::SaveFile(std::string folder)
    : m_folder(std::move(folder)), m_path((fs::path(m_folder) / kFileName).string()) {}

SaveData SaveFile::Load() const {
    // With an error code, a missing folder gives an empty listing instead of an exception, as on a
    // first run.
    std::error_code ec;
    // What a write cut short by a kill left behind.
    for (const fs::directory_entry& e : fs::directory_iterator(m_folder, ec))
        if (e.path().filename().string().starts_with(std::string(kFileName) + ".tmp"))
            fs::remove(e.path(), ec);
    if (!fs::exists(m_path, ec)) return {};
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // A file that could not be opened takes the same way out as a broken one. An empty file
        // passes here and fails in the parser.
        if (!in) throw std::runtime_error("cannot be read");
        const json doc = json::parse(text.str());
        return Read(doc, m_path);
    } catch (const std::exception& e) {
        const std::string bad = m_path + ".bad";
        // Moved away so that the next Store does not overwrite it; an earlier .bad file is
        // replaced. The error code then decides the wording of the warning.
        fs::rename(m_path, bad, ec);
        std::string reason = e.what();
        // Parser messages give way to a short reason, while those thrown by Read are logged as
        // they are.
        if (dynamic_cast<const json::exception*>(&e)) reason = "not valid JSON";
        Log::Warning(m_path + ": " + reason + "; " +
                     (ec ? "left in place" : "moved aside to " + bad) + ", starting afresh");
        return {};
    }
}

bool SaveFile::Store(const SaveData& data) const {
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, opening the temporary file fails
    // and reports it.
    fs::create_directories(m_folder, ec);
    // Placed beside the real file because a rename is atomic only within one file system. Load
    // recognises leftovers by the ".tmp" after the file name, so the two must agree.
    const std::string temp = m_path + ".tmp" + std::to_string(::getpid());
    const std::string text = Write(data).dump(1) + "\n";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The contents must be on the disk before the rename, or a power cut could leave the final
    // name on an incomplete file.
    bool ok = fd >= 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // The close stands first in the condition so that it runs even after a failed write; its own
    // failure also counts.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), m_path.c_str()) == 0;
    if (!ok) {
        Log::Error(m_path + ": cannot be saved: " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // Both steps come after the rename, since they are to preserve the finished file, not the
    // temporary one.
    SyncFolder(m_folder);
    PersistBrowserStorage();
    return true;
}

} // namespace sl
