# Fails where FILE, the page, has more than MOST bytes, and says by how many:
#   cmake -DFILE=index.html -DMOST=400000 -P page_size.cmake
file(SIZE ${FILE} size)
if(size GREATER MOST)
  math(EXPR over "${size} - ${MOST}")
  message(FATAL_ERROR "${FILE} has ${size} bytes, ${over} more than the ${MOST} a page may have")
endif()
message(STATUS "${FILE}: ${size} bytes of at most ${MOST}")
