// Small text helpers shared by the map source parsers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Splits a line at blanks, dropping a "#" comment.
std::vector<std::string> split_words(const std::string& line);
// Whole-token number parsing; false when the token is not entirely a number.
bool parse_float(const std::string& s, float& out);
bool parse_int(const std::string& s, int& out);
// Shortest text that reads back as exactly the same float.
std::string float_text(float f);
// The text lines of a file, without their LF or CR LF.
std::vector<std::string> split_lines(const std::string& text);

void put_u16(std::vector<uint8_t>& out, uint16_t v);
void put_u32(std::vector<uint8_t>& out, uint32_t v);
void put_f32(std::vector<uint8_t>& out, float f);
uint16_t get_u16(const uint8_t* p);
uint32_t get_u32(const uint8_t* p);
float get_f32(const uint8_t* p);
