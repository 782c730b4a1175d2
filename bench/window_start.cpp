// Starts window programs in turn on the X server of $DISPLAY and measures,
// for each start, the time from the spawn to the mapping of its top-level
// window, then its peak resident memory once it has been idle for a while.
// Prints the medians of each program, and the ratio of the start-up times and
// the difference of the peaks of the first program against each other one.
//
// Usage: bench_window_start RUNS IDLE_MS PROGRAM REFERENCE...
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// No start may hang the benchmark.
constexpr auto kMapTimeout = std::chrono::seconds(30);
constexpr auto kExitTimeout = std::chrono::seconds(5);

struct Sample {
    double mapMs;
    long peakKb;
};

class XWatch {
public:
    XWatch()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("no X server on DISPLAY");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Without a window manager, the mapping of every top-level window
        // reaches the root's substructure listeners.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        pidAtom_ = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(atom);
        xcb_flush(connection_);
    }
    ~XWatch() { xcb_disconnect(connection_); }
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    // Events left from earlier programs say nothing about the next one.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            free(event);
    }

    // Waits for a top-level window of process pid to be mapped; returns when
    // the event was read, or nothing if the process ended or time ran out.
    std::optional<Clock::time_point> waitForMap(pid_t pid)
    {
        const Clock::time_point deadline = Clock::now() + kMapTimeout;
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const Clock::time_point seen = Clock::now();
                const bool ours = (event->response_type & 0x7f) == XCB_MAP_NOTIFY && ownedBy(event, pid);
                free(event);
                if (ours)
                    return seen;
            }
            if (xcb_connection_has_error(connection_))
                throw std::runtime_error("lost the X server");
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return std::nullopt;
            pollfd watch{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&watch, 1, 50);
        }
        return std::nullopt;
    }

private:
    bool ownedBy(xcb_generic_event_t* event, pid_t pid)
    {
        const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (map->override_redirect)
            return false;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, map->window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        // A window that does not tell its process can only be the one started:
        // nothing else runs on this server.
        bool owned = true;
        if (reply && xcb_get_property_value_length(reply) == 4)
            owned = *static_cast<uint32_t*>(xcb_get_property_value(reply)) == static_cast<uint32_t>(pid);
        free(reply);
        return owned;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t pidAtom_;
};

long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    throw std::runtime_error("no VmHWM for process " + std::to_string(pid));
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kExitTimeout;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One start, in a fresh working directory so that no settings file is read.
Sample startOnce(XWatch& x, const std::string& program, std::chrono::milliseconds idle)
{
    char pattern[] = "/tmp/profchamp-start-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};

    x.drain();
    pid_t pid = 0;
    const Clock::time_point started = Clock::now();
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));

    const std::optional<Clock::time_point> mapped = x.waitForMap(pid);
    if (!mapped) {
        stop(pid);
        std::filesystem::remove_all(dir);
        throw std::runtime_error(program + " showed no window");
    }
    std::this_thread::sleep_for(idle);
    const long peak = peakResidentKb(pid);
    stop(pid);
    std::filesystem::remove_all(dir);
    return {std::chrono::duration<double, std::milli>(*mapped - started).count(), peak};
}

std::string name(const std::string& program)
{
    return std::filesystem::path(program).filename().string();
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RUNS IDLE_MS PROGRAM REFERENCE...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::chrono::milliseconds idle(std::atoi(argv[2]));
    // Absolute, since each program starts in a directory of its own.
    std::vector<std::string> programs;
    for (int i = 3; i < argc; ++i)
        programs.push_back(std::filesystem::absolute(argv[i]).string());
    if (runs < 1)
        return 2;
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    try {
        XWatch x;
        // One start of each first, unrecorded: it fills the file caches.
        for (const std::string& program : programs)
            startOnce(x, program, idle);

        std::vector<std::vector<Sample>> samples(programs.size());
        // Alternated, so that a busy spell of the machine weighs on all alike.
        for (int run = 0; run < runs; ++run)
            for (std::size_t which = 0; which < programs.size(); ++which)
                samples[which].push_back(startOnce(x, programs[which], idle));

        std::vector<double> mapMs;
        std::vector<long> peakKb;
        for (std::size_t which = 0; which < programs.size(); ++which) {
            std::vector<double> times;
            std::vector<long> peaks;
            for (const Sample& s : samples[which]) {
                times.push_back(s.mapMs);
                peaks.push_back(s.peakKb);
            }
            mapMs.push_back(median(times));
            peakKb.push_back(median(peaks));
            std::printf("%-20s start %6.1f ms (%.1f to %.1f), peak resident %ld kB\n", name(programs[which]).c_str(),
                mapMs[which], *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), peakKb[which]);
        }
        for (std::size_t which = 1; which < programs.size(); ++which) {
            std::printf("startup_ratio %s %.3f\n", name(programs[which]).c_str(), mapMs[0] / mapMs[which]);
            std::printf(
                "memory_extra_mb %s %.2f\n", name(programs[which]).c_str(), (peakKb[0] - peakKb[which]) / 1024.0);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
