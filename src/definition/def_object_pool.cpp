#include "definition/def_object_pool.h"

#include <array>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the sanitizer sees every object on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 64;  // objects up to 1024 bytes; larger ones go to the heap
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Free blocks by size class, and a chunk new blocks are cut from. Chunks are
// never returned: the pool holds at most what the most objects alive at one
// time needed.
class DefObjectPool {
 public:
  void* Alloc(std::size_t size) {
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    if (FreeBlock* b = m_Free[cls]) {
      m_Free[cls] = b->next;
      return b;
    }
    const std::size_t bytes = cls * kGrain;
    if (m_nLeft < bytes) {
      m_pNext = static_cast<char*>(::operator new(kChunk));
      m_nLeft = kChunk;
    }
    void* p = m_pNext;
    m_pNext += bytes;
    m_nLeft -= bytes;
    return p;
  }

  void Free(void* p, std::size_t size) noexcept {
    const std::size_t cls = (size + kGrain - 1) / kGrain;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = m_Free[cls];
    m_Free[cls] = b;
  }

 private:
  std::array<FreeBlock*, kClasses + 1> m_Free{};
  char* m_pNext = nullptr;
  std::size_t m_nLeft = 0;
};

// Made once and never destroyed: objects of static lifetime may give their
// members back after every other static object is gone.
DefObjectPool& Pool() {
  static DefObjectPool* pool = new DefObjectPool;
  return *pool;
}

bool Pooled(std::size_t size) { return kPooled && size > 0 && size <= kClasses * kGrain; }

}  // namespace

void* AllocDefObject(std::size_t size) {
  return Pooled(size) ? Pool().Alloc(size) : ::operator new(size);
}

void FreeDefObject(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (Pooled(size)) {
    Pool().Free(p, size);
  } else {
    ::operator delete(p);
  }
}
