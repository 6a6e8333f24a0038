/* Code skeleton of scanners written by gorm. The runtime of the scanner
   comes with the skeleton work; until then each section is a placeholder. */
%% section 1 end: definitions follow
%% section 2 end
%% section 3 end: tables follow
%% section 4 end
%% section 5 end
%% section 6 end
%% section 7 end
%% section 8 end: actions follow
%% section 9 end
%% section 10 end
%% section 11 end
%% section 12 end
%% section 13 end: user code follows
