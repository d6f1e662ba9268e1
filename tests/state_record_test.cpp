// Saving and loading an instance's state through an open file descriptor.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/motion/motion_state_record.h"
#include "test_rig.h"
#include "tests/device_nodes.h"
#include "tests/reference/reference_model.h"

using torvane::EncodeMotionState;
using torvane::HostObject;
using torvane::MovementInstance;
using torvane::TurnState;

namespace {

constexpr int32_t kSave = 0x1010;
constexpr int32_t kLoad = 0x1011;
using Record = std::array<uint8_t, 104>;

// A file in /tmp, removed when the test ends; fd() is open for reading and writing.
class TempFile {
public:
    TempFile() {
        char name[] = "/tmp/torvane-state-XXXXXX";
        fd_ = mkstemp(name);
        path_ = name;
    }
    ~TempFile() {
        if (fd_ >= 0) close(fd_);
        unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    void Rewind() const { lseek(fd_, 0, SEEK_SET); }
    off_t Size() const {
        struct stat st {};
        fstat(fd_, &st);
        return st.st_size;
    }
    void Write(const uint8_t* data, size_t size) const { ASSERT_EQ(write(fd_, data, size), static_cast<ssize_t>(size)); }
    Record ReadAllAt(off_t at) const {
        Record bytes{};
        EXPECT_EQ(pread(fd_, bytes.data(), bytes.size(), at), 104);
        return bytes;
    }

private:
    int fd_ = -1;
    std::string path_;
};

double Bits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint64_t BitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint64_t Le(const Record& r, size_t at, size_t size) {
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= static_cast<uint64_t>(r[at + i]) << (8 * i);
    return value;
}

// Every field of the record set to a value that only survives when stored with
// its full width, its sign and its exact bits.
void FillOddValues(MovementInstance& m) {
    m.x = 12345.678;
    m.y = -0.0;
    m.vx = Bits(0x7FF8000000000123u);  // a NaN with a payload
    m.vy = -INFINITY;
    m.gx = 5e-324;
    m.gy = -1e300;
    m.deceleration = 4294967295.0;
    m.thrust = 0.1;
    m.thrusterButton = -7;
    m.rotationSpeed = -1;
    m.rotationAccumulator = 0xFFFFFFFFu;
    m.gravityStrength = INT32_MIN;
    m.gravityDirection = INT32_MAX;
    m.halted = 5;
    m.thrustRequest = 1;
    m.turnRightRequest = -1;
    m.turnLeftRequest = 0x10000;
}

void ExpectSameFields(const MovementInstance& a, const MovementInstance& b) {
    EXPECT_EQ(BitsOf(a.x), BitsOf(b.x));
    EXPECT_EQ(BitsOf(a.y), BitsOf(b.y));
    EXPECT_EQ(BitsOf(a.vx), BitsOf(b.vx));
    EXPECT_EQ(BitsOf(a.vy), BitsOf(b.vy));
    EXPECT_EQ(BitsOf(a.gx), BitsOf(b.gx));
    EXPECT_EQ(BitsOf(a.gy), BitsOf(b.gy));
    EXPECT_EQ(BitsOf(a.deceleration), BitsOf(b.deceleration));
    EXPECT_EQ(BitsOf(a.thrust), BitsOf(b.thrust));
    EXPECT_EQ(a.thrusterButton, b.thrusterButton);
    EXPECT_EQ(a.rotationSpeed, b.rotationSpeed);
    EXPECT_EQ(a.rotationAccumulator, b.rotationAccumulator);
    EXPECT_EQ(a.gravityStrength, b.gravityStrength);
    EXPECT_EQ(a.gravityDirection, b.gravityDirection);
    EXPECT_EQ(a.halted, b.halted);
    EXPECT_EQ(a.thrustRequest, b.thrustRequest);
    EXPECT_EQ(a.turnRightRequest, b.turnRightRequest);
    EXPECT_EQ(a.turnLeftRequest, b.turnLeftRequest);
}

std::array<uint8_t, sizeof(HostObject)> BytesOf(const HostObject& object) {
    std::array<uint8_t, sizeof(HostObject)> bytes{};
    std::memcpy(bytes.data(), &object, sizeof object);
    return bytes;
}

// A started instance whose state differs from FillOddValues in every field.
struct LoadTarget : Rig {
    LoadTarget() {
        Start();
        Steps(3);
        m.PlaceAt(&object(), 300, 200);
        object().direction = 5;
        object().speed = 17;
        host.ClearCalls();
    }
};

}  // namespace

TEST(StateRecord, SaveThenLoadRoundTripsEveryFieldAndLeavesTheObjectAlone) {
    TempFile file;
    ASSERT_GE(file.fd(), 0);
    Rig saved;
    saved.Start();
    FillOddValues(saved.m);
    EXPECT_NE(saved.Control(kSave, file.fd()), 0);
    EXPECT_EQ(file.Size(), 104);
    EXPECT_TRUE(saved.host.calls().empty());

    file.Rewind();
    LoadTarget target;
    const auto object = BytesOf(target.object());
    EXPECT_EQ(target.Control(kLoad, file.fd()), 1);
    ExpectSameFields(target.m, saved.m);
    EXPECT_EQ(BytesOf(target.object()), object);
    EXPECT_TRUE(target.host.calls().empty());
    EXPECT_EQ(target.m.settings, &target.settings);  // not part of the record
}

// The record is laid out by the contract's field list (checked against the class
// when the core compiles); these few offsets are pinned here again, independently
// of the contract, so that a wrong contract shows.
TEST(StateRecord, KeyFieldsSitAtTheirOffsetsLittleEndianWithZeroFiller) {
    TempFile file;
    Rig rig;
    rig.Start();
    FillOddValues(rig.m);
    ASSERT_NE(rig.Control(kSave, file.fd()), 0);
    const Record r = file.ReadAllAt(0);
    const MovementInstance& m = rig.m;
    EXPECT_EQ(Le(r, 0, 8), BitsOf(m.x));
    EXPECT_EQ(Le(r, 16, 8), 0x7FF8000000000123u);  // vx: a NaN keeps its payload
    EXPECT_EQ(Le(r, 56, 8), BitsOf(0.1));           // thrust, the last double
    EXPECT_EQ(Le(r, 64, 4), 0xFFFFFFF9u);           // thrusterButton, the first integer, signed
    EXPECT_EQ(Le(r, 72, 4), 0xFFFFFFFFu);           // rotationAccumulator, unsigned
    EXPECT_EQ(Le(r, 96, 4), 0x10000u);              // turnLeftRequest, the last field
    EXPECT_EQ(Le(r, 100, 4), 0u);

    // The filler is written as zero whatever the buffer held.
    Record buffer;
    buffer.fill(0xAA);
    EncodeMotionState(m, buffer.data());
    EXPECT_EQ(buffer, r);
}

TEST(StateRecord, LoadIgnoresTheFiller) {
    Rig saved;
    saved.Start();
    FillOddValues(saved.m);
    Record record{};
    EncodeMotionState(saved.m, record.data());
    record[100] = record[101] = record[102] = record[103] = 0xEE;
    TempFile file;
    file.Write(record.data(), record.size());
    file.Rewind();
    LoadTarget target;
    EXPECT_EQ(target.Control(kLoad, file.fd()), 1);
    ExpectSameFields(target.m, saved.m);
}

TEST(StateRecord, RecordsFollowOneAnotherAtTheFilesPosition) {
    TempFile file;
    Rig first;
    first.Start();
    first.Steps(5);
    Rig second;
    second.Start();
    FillOddValues(second.m);
    ASSERT_NE(first.Control(kSave, file.fd()), 0);
    ASSERT_NE(second.Control(kSave, file.fd()), 0);
    EXPECT_EQ(file.Size(), 208);
    file.Rewind();
    LoadTarget a;
    LoadTarget b;
    EXPECT_EQ(a.Control(kLoad, file.fd()), 1);
    EXPECT_EQ(b.Control(kLoad, file.fd()), 1);
    ExpectSameFields(a.m, first.m);
    ExpectSameFields(b.m, second.m);
    EXPECT_EQ(a.Control(kLoad, file.fd()), 0);  // end of file
    ExpectSameFields(a.m, first.m);
}

TEST(StateRecord, SaveFailsOnAHandleThatCannotBeWritten) {
    TempFile file;
    const int readOnly = open(file.path().c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    std::vector<int32_t> handles = {-1, readOnly, 1 << 30};
    // A full device of the test's own, beside its file: every write fails, no space.
    const std::string fullPath = file.path() + ".full";
    const bool madeFull = MakeDeviceNode(fullPath, kFullDevice);
    const int full = madeFull ? open(fullPath.c_str(), O_WRONLY) : -1;
    if (madeFull) {
        unlink(fullPath.c_str());
        ASSERT_GE(full, 0);
        handles.push_back(full);
    }
    for (int32_t handle : handles) {
        SCOPED_TRACE(handle);
        Rig rig;
        rig.Start();
        EXPECT_EQ(rig.Control(kSave, handle), 0);
    }
    EXPECT_EQ(file.Size(), 0);
    close(readOnly);
    if (full >= 0) close(full);
    if (!madeFull && !MaySkipDeviceNodes()) FAIL() << "cannot make " << kFullDevice.what << " (CI runs the tests as root)";
    if (!madeFull) GTEST_SKIP() << "the full device's row: making a device node takes root";
}

// A write that stores only part of the record is a failure, not a success. The
// file size limit makes the kernel stop a write part-way; the limit is set in a
// child process so the tests' own files are never affected.
TEST(StateRecord, AShortWriteCountsAsAFailure) {
    TempFile file;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 50;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        Rig rig;
        rig.Start();
        _exit(rig.Control(kSave, file.fd()) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the short save answered success; 2: no limit could be set";
    EXPECT_EQ(file.Size(), 50);  // the write really was short
}

TEST(StateRecord, AFailedOrShortLoadChangesNothing) {
    Rig source;
    source.Start();
    FillOddValues(source.m);
    Record record{};
    EncodeMotionState(source.m, record.data());

    struct Case {
        const char* what;
        size_t stored;  // bytes of a good record in the file
        off_t position;
    };
    const Case cases[] = {{"empty file", 0, 0}, {"50 bytes", 50, 0}, {"103 bytes", 103, 0}, {"44 bytes left", 104, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile file;
        file.Write(record.data(), c.stored);
        lseek(file.fd(), c.position, SEEK_SET);
        LoadTarget target;
        Record before{};
        EncodeMotionState(target.m, before.data());
        const auto object = BytesOf(target.object());
        EXPECT_EQ(target.Control(kLoad, file.fd()), 0);
        Record after{};
        EncodeMotionState(target.m, after.data());
        EXPECT_EQ(after, before);
        EXPECT_EQ(BytesOf(target.object()), object);
    }

    TempFile file;
    file.Write(record.data(), record.size());
    const int writeOnly = open(file.path().c_str(), O_WRONLY);
    ASSERT_GE(writeOnly, 0);
    for (int32_t handle : {-1, writeOnly, 1 << 30}) {
        SCOPED_TRACE(handle);
        LoadTarget target;
        Record before{};
        EncodeMotionState(target.m, before.data());
        EXPECT_EQ(target.Control(kLoad, handle), 0);
        Record after{};
        EncodeMotionState(target.m, after.data());
        EXPECT_EQ(after, before);
    }
    close(writeOnly);
}

// A loaded record is taken as stored: a negative rotation speed charges nearly
// 2^32 units a frame, and the frame still turns exactly as the plain loop would.
TEST(StateRecord, LoadedValuesAreTakenAsStored) {
    Rig source;
    source.settings.gravityStrength = 0;
    source.Start();
    source.m.rotationSpeed = -1;
    source.m.rotationAccumulator = 0;
    source.m.turnRightRequest = 1;
    TempFile file;
    ASSERT_NE(source.Control(kSave, file.fd()), 0);
    file.Rewind();

    LoadTarget target;
    ASSERT_EQ(target.Control(kLoad, file.fd()), 1);
    EXPECT_EQ(target.Control(13), -1);
    target.object().direction = 40;
    target.HoldInput(kInputLeft);
    target.Step();

    TurnState expected = {40, 0, 0, 1};
    ReferencePayTurns(&expected, 0xFFFFFFFFu, true, false);
    EXPECT_EQ(target.object().direction, expected.direction);
    EXPECT_EQ(target.m.rotationAccumulator, expected.accumulator);
    EXPECT_EQ(target.m.turnRightRequest, expected.turnRightRequest);
    EXPECT_EQ(expected.turnRightRequest, 0);
}
