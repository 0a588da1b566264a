#pragma once
// Reads PNG files back for the tests' checks.
#include <string>

#include "engine/window/Screenshot.h"

// Answers false when the file is missing or not an image.
bool readPng(const std::string& path, engine::Bitmap& out);
