# What the installed files say about the game that debian/ holds once:
#   QV_HOMEPAGE       the Homepage of debian/control
#   QV_APPSTREAM_ID   the AppStream id, that homepage's host reversed
#   QV_RELEASES       AppStream <release/> lines, one per upstream version
#                     of debian/changelog, newest first
#   QV_CHANGELOG_VERSION  the newest upstream version there
#   QV_CHANGELOG_DATE     and its date, YYYY-MM-DD
set(qv_debian ${CMAKE_CURRENT_LIST_DIR}/../debian)

file(STRINGS ${qv_debian}/control qv_homepage_line REGEX "^Homepage: ")
string(REGEX REPLACE "^Homepage: *" "" QV_HOMEPAGE "${qv_homepage_line}")
string(REGEX REPLACE "^https?://([^/:]+).*" "\\1" qv_host "${QV_HOMEPAGE}")
string(REPLACE "." ";" qv_host_parts "${qv_host}")
list(REVERSE qv_host_parts)
list(JOIN qv_host_parts "." QV_APPSTREAM_ID)

# "name (version-revision) ..." opens an entry; " -- who  Day, DD Mon YYYY ..."
# closes it with its date.
file(STRINGS ${qv_debian}/changelog qv_changelog_lines REGEX "^[a-z0-9]|^ -- ")
set(QV_RELEASES "")
set(QV_CHANGELOG_VERSION "")
set(qv_seen "")
set(qv_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
foreach(line IN LISTS qv_changelog_lines)
  if(line MATCHES "^[a-z0-9][^ ]* \\(([^)]+)\\)")
    string(REGEX REPLACE "-[^-]*$" "" qv_version "${CMAKE_MATCH_1}")
  elseif(line MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(qv_day ${CMAKE_MATCH_1})
    set(qv_year ${CMAKE_MATCH_3})
    list(FIND qv_months ${CMAKE_MATCH_2} qv_month)
    string(REGEX REPLACE "^0" "" qv_day "${qv_day}")
    math(EXPR qv_month "${qv_month} + 1")
    foreach(n qv_day qv_month)
      if(${n} LESS 10)
        string(PREPEND ${n} 0)
      endif()
    endforeach()
    if(NOT qv_seen)
      set(QV_CHANGELOG_DATE "${qv_year}-${qv_month}-${qv_day}")
    endif()
    if(NOT qv_version IN_LIST qv_seen)
      list(APPEND qv_seen ${qv_version})
      string(APPEND QV_RELEASES
        "    <release version=\"${qv_version}\" date=\"${qv_year}-${qv_month}-${qv_day}\"/>\n")
    endif()
  endif()
endforeach()
list(GET qv_seen 0 QV_CHANGELOG_VERSION)
