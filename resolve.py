import re,sys
# Resolve conflict hunks: mode "both" = ours then theirs; "entry" = ours + common tail + theirs
def resolve(path, modes):
    s=open(path).read()
    pat=re.compile(r'<<<<<<< [^\n]*\n(.*?)=======\n(.*?)>>>>>>> [^\n]*\n',re.S)
    i=[0]
    def rep(m):
        mode=modes[i[0]] if i[0]<len(modes) else 'both'; i[0]+=1
        a,b=m.group(1),m.group(2)
        if mode=='both': return a+b
        if mode=='theirs_first': return b+a
        if mode.startswith('entry:'):
            tail=mode[6:].encode().decode('unicode_escape')
            return a+tail+b
        raise SystemExit('bad mode')
    s=pat.sub(rep,s); open(path,'w').write(s)
if __name__=='__main__':
    resolve(sys.argv[1], sys.argv[2:])
