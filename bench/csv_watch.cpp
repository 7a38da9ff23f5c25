// Watches a directory with inotify and notes when each CSV line arrives:
// "distance arrival_us" (microseconds since 1970), until COUNT lines came
// or nothing came for ten seconds.
//   csv-watch DIR COUNT OUT
#include <sys/inotify.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

namespace {

// Turns directory change events into arrival times for whole lines. The main loop waits in poll,
// stamps each batch of events once through this function, then rereads the changed log and reports
// the lines past the offset remembered under its name. A line whose newline has not come yet waits
// for a later event. The realtime clock counts from 1970, so the times compare with those another
// process takes from the same clock.
long long WallMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: csv-watch DIR COUNT OUT\n");
        return 2;
    }
    const std::string dir = argv[1];
    const long wanted = std::atol(argv[2]);
    int watch = inotify_init1(0);
    if (watch < 0 || inotify_add_watch(watch, dir.c_str(), IN_MODIFY) < 0) {
        std::perror("csv-watch");
        return 1;
    }
    FILE* out = std::fopen(argv[3], "w");
    std::map<std::string, std::string::size_type> readUpTo;
    long seen = 0;
    alignas(inotify_event) char buffer[4096];
    pollfd waiting{watch, POLLIN, 0};
    while (seen < wanted && poll(&waiting, 1, 10000) > 0) {
        ssize_t length = read(watch, buffer, sizeof buffer);
        // Taken before the logs are opened, so the time spent rereading them does not count as
        // delay.
        const long long arrival = WallMicroseconds();
        for (char* at = buffer; at < buffer + length;) {
            auto* event = reinterpret_cast<inotify_event*>(at);
            at += sizeof(inotify_event) + event->len;
            std::string name = event->len ? event->name : "";
            // The size test must come first: with fewer than four characters, size() - 4 would
            // wrap.
            if (name.size() < 5 || name[0] != 'L' || name.substr(name.size() - 4) != ".csv") continue;
            std::ifstream in(dir + "/" + name, std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A reference, so advancing it in the loop below stores the offset for the next event;
            // a new name starts at 0.
            auto& from = readUpTo[name];
            for (auto end = content.find('\n', from); end != std::string::npos;
                 from = end + 1, end = content.find('\n', from)) {
                std::string line = content.substr(from, end - from);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                // The last field is the distance: a line ending in ",12.5" gives "12.5". Without a
                // comma, npos + 1 wraps to 0 and the whole line is printed.
                std::fprintf(out, "%s %lld\n", line.substr(line.rfind(',') + 1).c_str(), arrival);
                ++seen;
            }
        }
    }
    std::fclose(out);
    std::printf("csv-watch: %ld lines\n", seen);
    return seen == wanted ? 0 : 1;
}
