# Runs the firmware generator on the build host with images and check values that fit the frame
# layout and with ones that do not; the latter must stop the build with a clear message.
# Inputs: PYTHON, SOURCE_DIR (the firmware folder), WORK_DIR.

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

function(make_image name size)
  execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/make_standin_image.py"
                          --seed 7 --size ${size} --out "${WORK_DIR}/${name}"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not make test image ${name}")
  endif()
endfunction()

# expect: OK or the text the refusal must contain
function(run_case image check expect)
  set(out "${WORK_DIR}/out.cpp")
  file(REMOVE "${out}")
  execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/gen_firmware_package.py"
                          --image "${WORK_DIR}/${image}" --check "${check}"
                          --model-code Q9TW58 --device-name Quorvellian --version 1.0.9
                          --out "${out}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(expect STREQUAL "OK")
    if(NOT rc EQUAL 0 OR NOT EXISTS "${out}")
      message(FATAL_ERROR "${image} / ${check}: refused but should pass: ${err}")
    endif()
    file(READ "${out}" text)
    if(NOT text MATCHES "kData182\\[241\\]" OR NOT text MATCHES "kData000\\[1033\\]")
      message(FATAL_ERROR "${image} / ${check}: output lacks the data frames")
    endif()
  else()
    if(rc EQUAL 0)
      message(FATAL_ERROR "${image} / ${check}: accepted but should be refused")
    endif()
    if(EXISTS "${out}")
      message(FATAL_ERROR "${image} / ${check}: refused but left an output behind")
    endif()
    string(FIND "${err}" "${expect}" pos)
    if(pos LESS 0)
      message(FATAL_ERROR "${image} / ${check}: message lacks '${expect}': ${err}")
    endif()
  endif()
  message(STATUS "ok: ${image} / ${check}")
endfunction()

make_image(right.bin 186600)
make_image(short.bin 186599)
make_image(long.bin 186601)
make_image(empty.bin 0)

run_case(right.bin crc32 OK)
run_case(right.bin 0011AAFF OK)
run_case(short.bin crc32 "has 186599 bytes")
run_case(long.bin 0011AAFF "has 186601 bytes")
run_case(empty.bin crc32 "has 0 bytes")
run_case(missing.bin crc32 "cannot read the firmware image")
run_case(right.bin 0011AAF "must be 8 hex digits")
