#pragma once
// Registers every UI component type by name. Registration also happens at start-up from each
// type's own source file, but a static library only links the files that code refers to; a
// program whose content names UI types that no code mentions calls this once at start.
namespace engine {

void registerUiComponents();

}  // namespace engine
