/*
 * Checks the lookup that names the process holding a raw MIDI port, run against fake /proc and
 * /dev trees in a temporary folder, so no sound card is needed. Small builders describe a tree as
 * a list of entries; the fixture writes that list to disk and calls the lookup with the fake
 * roots. One table pairs each tree with the pid and name expected, where pid 0 with an empty name
 * means that no holder is told. The user ids and one of the pids are the test process's real ones,
 * because the outcome turns on whose process is found.
 */
#include "platform/alsa/device_holder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One thing in the fake tree, its path under the tree's root ("proc/812/comm").
struct Entry {
    // Decides how `text` is read; a folder has none.
    enum Kind { file, folder, link } kind;
    std::string path;
    std::string text;  // a file's content; a link's target under the root
};

// The strings are taken by value and moved on, so temporaries built by the callers are not copied
// again.
Entry file(std::string path, std::string text) { return {Entry::file, std::move(path), std::move(text)}; }
// Also used where the kernel has a file: reading a folder as a file fails even for root, which
// permission bits would not stop.
Entry folder(std::string path) { return {Entry::folder, std::move(path), {}}; }
Entry link(std::string path, std::string target) { return {Entry::link, std::move(path), std::move(target)}; }

// The real user, the id that the fake status files are compared by; the other one only has to
// differ from it.
const unsigned own_uid = getuid();
const unsigned other_uid = own_uid + 1;

// /proc/PID/status as the kernel writes it, with the real user `uid`.
Entry status(const std::string& pid, unsigned uid) {
    // The Uid line has four columns (real, effective, saved, filesystem); all get the same id
    // here, so no case tells them apart.
    const std::string id = std::to_string(uid);
    return file("proc/" + pid + "/status", "Name:\tholder\nUmask:\t0022\nState:\tS (sleeping)\nTgid:\t" + pid +
                                               "\nPid:\t" + pid + "\nPPid:\t1\nUid:\t" + id + "\t" + id + "\t" + id +
                                               "\t" + id + "\nGid:\t0\t0\t0\t0\n");
}

// /proc/asound/card<card>/midi<device> with outputs 0 and 1 and input 0; an
// output with an owner ("812") has its "Owner PID" line.
Entry midi_info(const std::string& card_device, const std::string& owner_0, const std::string& owner_1 = "") {
    std::string text = "Velmorant RiffTap Pro MIDI 1\n\n";
    // Indexed by output number, so owner_1 lands under "Output 1".
    const std::string owners[] = {owner_0, owner_1};
    for (int output = 0; output < 2; ++output) {
        const std::string& owner = owners[output];
        text += "Output " + std::to_string(output) + "\n  Tx bytes     : 0\n";
        // Without an owner the whole block is left out, not written with an empty value.
        if (!owner.empty()) text += "  Owner PID    : " + owner + "\n  Mode         : native\n  Buffer size  : 4096\n";
    }
    text += "Input 0\n  Rx bytes     : 0\n";
    return file("proc/asound/" + card_device, text);
}

// A process that holds `node` ("snd/midiC1D0", under the fake /dev) open as its fd 3.
std::vector<Entry> holding(const std::string& pid, const std::string& node, unsigned uid, const std::string& comm) {
    // The node is an empty regular file, enough for a link to point to. Several holders may name
    // the same node: it is just written again, while their links differ by pid.
    return {status(pid, uid), file("proc/" + pid + "/comm", comm + "\n"), file("dev/" + node, ""),
            link("proc/" + pid + "/fd/3", "dev/" + node)};
}

// `a` is a copy, so a chain of + grows a temporary and leaves the operands alone.
std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One temporary folder lasts for a whole test and is refilled by every find().
class HolderTree : public testing::Test {
protected:
    // mkdtemp writes the chosen name over the X's in place, which is why the pattern is a writable
    // string and `root` is set only afterwards. An empty TMPDIR counts as unset.
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/device_holder.XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // The tree of `entries` alone, then the lookup in it.
    DeviceHolder find(const std::vector<Entry>& entries, int card, unsigned port) {
        // The cases of a test share `root`, so a process left from the case before could be found
        // in this one. Both folders are made again even for an empty tree.
        fs::remove_all(root / "proc");
        fs::remove_all(root / "dev");
        fs::create_directories(root / "proc");
        fs::create_directories(root / "dev");
        for (const Entry& entry : entries) {
            const fs::path path = root / entry.path;
            // Parents are made on demand, so the entries need not list their folders or come in a
            // set order.
            fs::create_directories(entry.kind == Entry::folder ? path : path.parent_path());
            // The stream is a temporary: it is flushed and closed at the end of this statement,
            // before the lookup reads the file.
            if (entry.kind == Entry::file) std::ofstream(path) << entry.text;
            // The target is absolute, as the links in a real fd folder are, and begins with the
            // same root as the /dev given to the lookup.
            if (entry.kind == Entry::link) fs::create_symlink(root / entry.text, path);
        }
        return find_device_holder_under((root / "proc").c_str(), (root / "dev").c_str(), card, port);
    }

    fs::path root;
};

TEST_F(HolderTree, NamesTheHolderOfThisUserAndNoOther) {
    // A real pid in the fake tree: the lookup has to pass over the process it runs in, listed
    // there both by number and as "self".
    const std::string self = std::to_string(getpid());
    struct Case {
        const char* name;
        std::vector<Entry> tree;
        int card;
        // The port number is device * 32 + subdevice: 33 is device 1, subdevice 1, so the answer
        // is the owner under "Output 1" of card1/midi1, which is 900 and not 901.
        unsigned port;
        std::int32_t pid;
        // The name without its newline, with control bytes as '?', cut to 15 bytes:
        // "a_name_of_twenty_bytes" becomes "a_name_of_twent".
        const char* holder;
    };
    // Several refusals are the first case's tree with one thing changed, such as another user's
    // id, no status or no comm. The Owner PID still says 812 in them, so they show that the pid
    // alone is not enough.
    const Case cases[] = {
        {"the Owner PID of the port's output",
         {midi_info("card1/midi0", "812"), status("812", own_uid), file("proc/812/comm", "jackd\n")},
         1,
         0,
         812,
         "jackd"},
        {"port 33 is device 1, subdevice 1: its output's owner, not device 0's nor subdevice 0's",
         {midi_info("card1/midi0", "812"), status("812", own_uid), file("proc/812/comm", "jackd\n"),
          midi_info("card1/midi1", "901", "900"), status("900", own_uid), file("proc/900/comm", "amidi\n"),
          status("901", own_uid), file("proc/901/comm", "other\n")},
         1,
         33,
         900,
         "amidi"},
        {"no Owner PID: the process with the device's node open",
         std::vector<Entry>{midi_info("card1/midi0", "")} + holding("813", "snd/midiC1D0", own_uid, "java"), 1, 0, 813,
         "java"},
        {"an Owner PID that is no number: the processes are searched",
         std::vector<Entry>{midi_info("card1/midi0", "none")} + holding("813", "snd/midiC1D0", own_uid, "java"), 1, 0,
         813, "java"},
        {"no raw MIDI information at all: the processes are searched", holding("813", "snd/midiC1D0", own_uid, "amidi"),
         1, 0, 813, "amidi"},
        {"only other devices' and cards' nodes open, and this process's own",
         holding("814", "snd/midiC1D1", own_uid, "a") + holding("815", "snd/midiC2D0", own_uid, "b") +
             holding(self, "snd/midiC1D0", own_uid, "self") + holding("self", "snd/midiC1D0", own_uid, "self"),
         1, 0, 0, ""},
        {"an Owner PID of another user",
         {midi_info("card1/midi0", "812"), status("812", other_uid), file("proc/812/comm", "jackd\n")},
         1,
         0,
         0,
         ""},
        {"a process of another user with the node open", holding("813", "snd/midiC1D0", other_uid, "jackd"), 1, 0, 0,
         ""},
        {"control characters in the name",
         {midi_info("card1/midi0", "812"), status("812", own_uid),
          file("proc/812/comm",
               "ja\x01"
               "ck\x7f"
               "d\n")},
         1,
         0,
         812,
         "ja?ck?d"},
        {"a name longer than 15 bytes",
         {midi_info("card1/midi0", "812"), status("812", own_uid), file("proc/812/comm", "a_name_of_twenty_bytes\n")},
         1,
         0,
         812,
         "a_name_of_twent"},
        {"no status", {midi_info("card1/midi0", "812"), file("proc/812/comm", "jackd\n")}, 1, 0, 0, ""},
        {"a status that cannot be read",
         {midi_info("card1/midi0", "812"), folder("proc/812/status"), file("proc/812/comm", "jackd\n")},
         1,
         0,
         0,
         ""},
        {"a status without its Uid line",
         {midi_info("card1/midi0", "812"), file("proc/812/status", "Name:\tjackd\nPid:\t812\n"),
          file("proc/812/comm", "jackd\n")},
         1,
         0,
         0,
         ""},
        {"no name: the holder ended meanwhile", {midi_info("card1/midi0", "812"), status("812", own_uid)}, 1, 0, 0, ""},
        {"an fd folder that cannot be read",
         {file("proc/813/fd", ""), status("813", own_uid), file("proc/813/comm", "java\n")},
         1,
         0,
         0,
         ""},
        {"nothing at all", {}, 1, 0, 0, ""},
        {"no card",
         {midi_info("card1/midi0", "812"), status("812", own_uid), file("proc/812/comm", "jackd\n")},
         -1,
         0,
         0,
         ""},
    };
    for (const Case& c : cases) {
        // Puts the case's name into a failure's message; the EXPECTs below let the remaining cases
        // run.
        SCOPED_TRACE(c.name);
        const DeviceHolder found = find(c.tree, c.card, c.port);
        EXPECT_EQ(found.pid, c.pid);
        EXPECT_STREQ(found.name, c.holder);
    }
}

}  // namespace
