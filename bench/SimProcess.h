#pragma once

// The simulator (tools/ads-sim) as a child process of a benchmark, so that its work and
// memory are not counted with the benchmark's. The program defines ADS_SIM_EXECUTABLE
// (bench/CMakeLists.txt).

#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

// Writes `pem` into a new temporary file named after `prefix`, for the simulator's --public-key,
// and gives its path; empty when it could not be written whole.
inline std::string temporaryKeyFile(const std::string& pem, const std::string& prefix) {
    std::string path = "/tmp/" + prefix + "-XXXXXX";
    const int file = mkstemp(path.data());
    if (file < 0) return {};
    const bool whole = write(file, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size());
    close(file);
    if (whole) return path;
    unlink(path.c_str());
    return {};
}

// The simulator executable as a child process, stopped with SIGTERM when this goes away.
class SimProcess {
public:
    // Starts the simulator with these arguments and waits for its "listening on" line.
    explicit SimProcess(const std::vector<std::string>& arguments) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> all{ADS_SIM_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, ADS_SIM_EXECUTABLE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) throw std::runtime_error("cannot start " + std::string(ADS_SIM_EXECUTABLE));
        output_ = fdopen(out[0], "r");
        char* line = nullptr;
        std::size_t capacity = 0;
        const std::string prefix = "listening on ";
        while (getline(&line, &capacity, output_) > 0) {
            std::string text(line);
            if (text.rfind(prefix, 0) == 0) {
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
                baseUrl_ = text.substr(prefix.size());
                break;
            }
        }
        std::free(line);
        if (baseUrl_.empty()) throw std::runtime_error("the simulator did not start");
    }
    ~SimProcess() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        if (output_) std::fclose(output_);
    }
    const std::string& baseUrl() const { return baseUrl_; }

private:
    pid_t pid_ = 0;
    std::FILE* output_ = nullptr;
    std::string baseUrl_;
};

}  // namespace bench
