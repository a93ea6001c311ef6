// Information items, transferred files and commentary in the local store:
// where the store writer files the answers 0x0501 to 0x0505 and 0x0A08, and
// how the local data session answers information requests from those files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CLocalDataFile;

constexpr size_t kInfoAnswerHead = 420;

// The fields of an information answer, each read within the bytes received.
class InfoAnswerView {
public:
    InfoAnswerView(const uint8_t* answer, size_t length) : m_answer(answer), m_length(length) {}

    bool IsValid() const { return m_answer && m_length >= kInfoAnswerHead; }
    uint16_t Type() const;
    const uint8_t* FileState() const { return m_answer + 16; }
    std::string KeyText() const { return Text(32, 128); }
    std::string Title() const { return Text(160, 64); }
    std::string RemotePath() const { return Text(224, 192); }
    // The data length when the data is all there.
    bool HasData() const;
    const uint8_t* Data() const { return m_answer + kInfoAnswerHead; }
    size_t DataLength() const;

private:
    std::string Text(size_t at, size_t size) const;

    const uint8_t* m_answer;
    size_t m_length;
};

// The local answer of an information request (0x0501 to 0x0504); empty when
// the store has none.
std::vector<uint8_t> BuildInfoAnswer(const uint8_t* request, size_t length);
// Files an information answer or a commentary push.
void SaveInformationAnswer(const uint8_t* answer, size_t length);
// Registers the information answerers with the local data session and the
// saver with the store writer.
void InstallInformationStore();
