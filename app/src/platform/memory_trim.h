#pragma once

// Gives the C library's free heap pages back to the system. Start-up frees much of what it allocates (the
// QML engine's loading work, the start-up animation's frames, decoded pictures already uploaded), but the
// allocator keeps those pages mapped while anything above them is still in use, so the process stays at
// its start-up peak. Returns whether pages were given back; a no-op away from glibc.
class MemoryTrim {
 public:
  static bool releaseFreePages();
};
