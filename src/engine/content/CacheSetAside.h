#pragma once

#include <filesystem>
#include <set>

namespace leapling {

// Live reload reads changed content files anew while the running scene keeps what it has: the cache entries of
// those files move aside, and go back into the cache when the new files do not load.
template <class Cache>
class CacheSetAside {
public:
    void Take(Cache& cache, const std::set<std::filesystem::path>& files) {
        for (const std::filesystem::path& file : files) {
            if (auto entry = cache.extract(file)) aside_.insert(std::move(entry));
        }
    }
    // Puts the old entries back over whatever was read meanwhile.
    void Restore(Cache& cache) {
        for (auto& [file, content] : aside_) cache.insert_or_assign(file, std::move(content));
        aside_.clear();
    }
    void Drop() { aside_.clear(); }

private:
    Cache aside_;
};

}  // namespace leapling
