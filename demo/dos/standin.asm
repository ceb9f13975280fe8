; A DOS stand-in for one of PCBoard's utilities on the demo board: says which program it is,
; the command tail it was handed and the drive and directory it runs in, on standard output.
; With -DINTERACTIVE it then waits for a key, as the utilities the sysop works in do (only a
; DOSBox with a window can give it one). tools/demo.sh --dosbox assembles it for each name:
;   nasm -f bin -DNAME="'PCBPACK'" -o PCBPACK.COM standin.asm
org 100h
  mov dx, title
  call print
  mov ah, 2                 ; the tail, byte by byte, up to its CR
  xor cx, cx
  mov cl, [80h]
  mov si, 81h
tail:
  jcxz directory
  mov dl, [si]
  int 21h
  inc si
  dec cx
  jmp tail
directory:
  mov dx, where
  call print
  mov ah, 19h               ; current drive
  int 21h
  add al, 'A'
  mov dl, al
  mov ah, 2
  int 21h
  mov dl, ':'
  int 21h
  mov dl, '\'
  int 21h
  mov si, path
  mov ah, 47h               ; current directory, without its first '\'
  xor dl, dl
  int 21h
  mov si, path
show:
  lodsb
  or al, al
  jz shown
  mov dl, al
  mov ah, 2
  int 21h
  jmp show
shown:
  mov dx, newline
  call print
%ifdef INTERACTIVE
  mov dx, press
  call print
  xor ah, ah                ; wait for a key
  int 16h
%endif
  mov ax, 4C00h
  int 21h
print:
  mov ah, 9
  int 21h
  ret
title db NAME, ' (demo stand-in) got:$'
where db 13, 10, 'running in $'
newline db 13, 10, '$'
press db 'Press any key to return to the monitor', 13, 10, '$'
path times 65 db 0
