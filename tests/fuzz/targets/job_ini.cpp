// Job INI: the keys of a job, the PHSUBDIR folder list and the start wait.
// The input is the INI ("job.ini" in the scratch folder); the second part,
// after a line "@@@", is the file "dirs.lst" a PHSUBDIR line may name. The
// wait runs on a clock of the target's own that sleeps at once; a wait that
// would last past 200 sleeps (a control file that never says END) is cut
// off, as a job waiting for its start would be by its operator.
#include <cstdint>
#include <string>

#include "control/job_args.h"
#include "fuzz_input.h"
#include "platform/wait_clock.h"
#include "run_state.h"

namespace {

struct WaitCutOff {};

class InstantClock : public platform::WaitClock {
public:
    std::uint64_t TickCount64() override { return m_ms; }
    platform::LocalTime Now() override {
        platform::LocalTime t{};
        std::uint64_t minutes = m_ms / 60000;
        t.hour = static_cast<int>(minutes / 60 % 24);
        t.minute = static_cast<int>(minutes % 60);
        t.second = static_cast<int>(m_ms / 1000 % 60);
        t.milliseconds = static_cast<int>(m_ms % 1000);
        return t;
    }
    void Sleep(unsigned milliseconds) override {
        if (++m_sleeps > 200) throw WaitCutOff{};
        m_ms += milliseconds;
    }
    void Reset() {
        m_ms = 0;
        m_sleeps = 0;
    }

private:
    std::uint64_t m_ms = 0;
    int m_sleeps = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static InstantClock clock;
    static const bool installed = (platform::InstallWaitClock(&clock), true);
    (void)installed;
    clock.Reset();
    fuzz::StartRun();

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::size_t end = rest.find("\n@@@\n");
    fuzz::WriteFile("job.ini", rest.substr(0, end));
    fuzz::WriteFile("dirs.lst", end == std::string_view::npos ? std::string_view() : rest.substr(end + 5));

    std::string defPath;
    try {
        ReadJobIni("job.ini", defPath);
    } catch (const WaitCutOff&) {
    }
    int hour = 0, minute = 0;
    ParseStartTime(GetStartTime(), hour, minute);
    IsStartTime();
    return 0;
}
