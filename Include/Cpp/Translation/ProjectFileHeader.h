#ifndef VORLAIN_TRANSLATION_PROJECTFILEHEADER_H
#define VORLAIN_TRANSLATION_PROJECTFILEHEADER_H

#include <cstdint>
#include <string>

// Byte layout of the project file's header block. All integers are little-endian; a 200601
// header ends after the text-list list field.
namespace Translation
{
  // The six characters at the start of the file, without a terminating NUL.
  inline const std::string FILE_SIGNATURE = "VTRPRJ";

  const std::uint32_t FILE_FORMAT_TAG = 0x01304703;
  const int FORMAT_VERSION_200601 = 200601;
  const int FORMAT_VERSION_200602 = 200602;
  const int FORMAT_VERSION_200603 = 200603;

  const int FILE_HEADER_SIZE = 256;
  const int FILE_HEADER_SIZE_200601 = 129;
  // Every file test reads this much; it is also the smallest project file.
  const int FILE_TEST_SIZE = 129;

  const int HEADER_SIGNATURE = 0;
  const int HEADER_SIGNATURE_SIZE = 6;
  const int HEADER_FORMAT_TAG = 6;          // uint32
  const int HEADER_FORMAT_VERSION = 10;     // uint32
  const int HEADER_FILE_SIZE = 14;          // uint48
  const int HEADER_CHECK_SUM = 20;          // uint64
  const int HEADER_IDENTIFIER = 28;         // 64 bytes of text
  const int HEADER_IDENTIFIER_SIZE = 64;
  const int HEADER_VERSION = 92;            // uint32
  const int HEADER_BACK_VERSION = 96;       // uint32
  const int HEADER_VERSION_COUNTING = 100;  // uint8
  const int HEADER_FILE_TYPE = 101;         // uint8
  const int HEADER_STATUS = 102;            // uint8
  const int HEADER_ADDRESS_TABLE = 103;     // uint48
  const int HEADER_PROJECT_INFO_ID = 109;   // uint32
  const int HEADER_IMAGES_ID = 113;         // uint32
  const int HEADER_FORM_COUNT = 117;        // uint16
  const int HEADER_FORM_LIST = 119;         // uint32
  const int HEADER_TEXT_LIST_COUNT = 123;   // uint16
  const int HEADER_TEXT_LIST_LIST = 125;    // uint32
  const int HEADER_MESSAGE_LIST_COUNT = 129; // uint16, 256-byte header only
  const int HEADER_MESSAGE_LIST_LIST = 131;  // uint32, 256-byte header only

  // The check sum covers everything after its own field.
  const int CHECK_SUM_OFFSET = 28;
}

#endif
