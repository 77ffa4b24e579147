// Memory of the definition objects. A definition of some thousand blocks
// and patterns makes as many objects, and a run that ends gives them back;
// the heap would return that memory to the system and the next run (a job
// driver starts one per page) would fault every page of it in again. The
// pool keeps the memory of freed objects for the objects of later runs.
#pragma once

#include <cstddef>

// Memory for one object of size bytes; never null (throws std::bad_alloc
// as operator new does).
void* AllocDefObject(std::size_t size);
// Gives back what AllocDefObject gave for the same size.
void FreeDefObject(void* p, std::size_t size) noexcept;
